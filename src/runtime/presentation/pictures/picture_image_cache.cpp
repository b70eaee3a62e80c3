/*
 * Loads the images that pictures show and shares each one among those who ask for the same name
 * and division. LoadPictureImage looks for a match first and otherwise fills a new image, from a
 * file or from a screen capture. Reloads work on the same PictureImage objects, so holders keep
 * their pointers, and the raised version tells them that the pixels are new. Sweep later drops the
 * files that the cache alone still holds.
 */
#include "runtime/presentation/pictures/picture_image_cache.h"

#include <algorithm>
#include <utility>

#include "media/graphics/graph.h"
#include "media/graphics/graph_load.h"
#include "media/io/files.h"
#include "runtime/catalogue/messages.h"
#include "runtime/support/errors.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/text_encoding.h"
#include "runtime/support/text_operations.h"

namespace kest {
namespace {

using varur::OwnedHandle;
using varur::Size;

void ReportUnreadable(std::string_view why) {
  ShowErrorWindow(GetMessageText("【ピクチャ表示】ファイル読み込みエラー"), why, GetErrorLocationText());
}

std::optional<CaptureSlot> CaptureNamed(std::string_view name) {
  if (name == kScreenshotName) return CaptureSlot::kScreenshot;
  if (name == kMapScreenshotName) return CaptureSlot::kMap;
  return std::nullopt;
}

// Takes over the graph and works out the size of one part: 640 by 480 in 4 across and 2 down gives
// 160 by 240. The raised version makes picture filters copy the image anew.
void Divide(PictureImage& image, OwnedHandle graph, Size size) {
  CellCounts counts = image.requested;
  if (counts.across > size.width || counts.down > size.height) {
    // Version 0 means the first fill, so a reload does not open the same error window again.
    if (image.version == 0) {
      ShowErrorWindow(FormatMessageText("分割数が画像サイズより大きすぎます！ 横%d分割 縦%d分割  サイズX=%d Y=%d",
                                        counts.across, counts.down, size.width, size.height),
                      GetErrorLocationText());
    }
    counts = {};
  }
  image.graphic = DividedGraphic(std::move(graph), counts);
  // A count of 0 is taken as 1 here, which keeps the division from failing.
  image.partSize = {size.width / std::max(counts.across, 1), size.height / std::max(counts.down, 1)};
  ++image.version;
}

// A capture's graph is not ours to delete, so we take a view of it. One that is yet to be taken shows nothing so far.
bool Fill(PictureImage& image, const ScreenCaptures& captures) {
  if (image.capture) {
    const int capture = captures.Graph(*image.capture);
    // Without a graph to measure, the capture counts as being as large as the screen.
    const Size size = varur::QueryGraphDimensions(capture).value_or(Size{ScreenWidth(), ScreenHeight()});
    Divide(image, OwnedHandle(varur::DeriveGraphFromRect(varur::Rect::At({}, size), capture)), size);
    return true;
  }
  OwnedHandle graph = LoadPictureImageUncached(image.name);
  const auto size = varur::QueryGraphDimensions(graph.Get());
  // After a failed load the image keeps its old graphic and version, so a reload that fails leaves
  // the pictures as they were.
  if (size) Divide(image, std::move(graph), *size);
  return size.has_value();
}

// A movie paints its graph by itself.
void Refill(PictureImage& image) {
  // The new pixels go into the graph that is already there, so its handle and the division into
  // parts stay valid.
  const auto path = TryResolveGamePath(image.name, PathUse::kAsset);
  if (path && !image.isMovie) varur::RefillGraphFromImageFile(*path, image.graphic.Whole());
  ++image.version;
}

}  // namespace

OwnedHandle LoadPictureImageUncached(std::string_view fileName) {
  const auto path = ResolveGamePath(fileName, PathUse::kAsset);
  if (!path) return {};
  const auto file = varur::OpenStreamByPath(Utf8ToWide(*path));
  if (!file) {
    ReportUnreadable(FormatMessageText("%s が見つかりません", *path));
    return {};
  }
  OwnedHandle graph(DecodeImageFile(*path, *file));
  if (!graph) {
    ReportUnreadable(
        FormatMessageText("%s を読み込みましたが画像データにできませんでした。メモリ不足の疑いがあります。", *path));
  }
  return graph;
}

PictureImageCache::Found PictureImageCache::LoadPictureImage(std::string_view name, CellCounts counts,
                                                             const ScreenCaptures& captures) {
  if (const auto file = imagesByName_.find(name); file != imagesByName_.end()) {
    for (const auto& image : file->second) {
      // Compares the counts asked for, not those in use, so an image that was too small to divide
      // is found again instead of being decoded each time.
      if (image->requested == counts) return {image};
    }
  }

  const auto capture = CaptureNamed(name);
  // This also turns away a name in angle brackets that is not one of the two captures, before it
  // is tried as a file.
  if (name.empty() || (name.starts_with('<') && !capture)) return {};
  const bool isMovie = IsMovieFileName(name);
  const bool loops = isMovie && (name.contains("_loop.") || name.contains("_LOOP."));
  auto image = std::make_shared<PictureImage>(PictureImage{std::string(name), counts, capture, isMovie, loops});
  // A failed image is not stored, so the next request tries the file again.
  if (!Fill(*image, captures)) return {};
  imagesByName_[image->name].push_back(image);
  return {std::move(image), true};
}

void PictureImageCache::ReleasePictureImageFile(std::string_view name, const ScreenCaptures& captures) {
  const std::string wanted = ToLowerAscii(name);
  // Names are stored in the letter case they were asked for, so one file may stand under several
  // keys. The walk goes through all of them, and refills every division of each.
  for (auto& [fileName, images] : imagesByName_) {
    if (ToLowerAscii(fileName) != wanted) continue;
    for (const auto& image : images) Fill(*image, captures);
  }
}

void PictureImageCache::ReloadAll(ReloadMode mode, const ScreenCaptures& captures) {
  for (auto& [fileName, images] : imagesByName_) {
    for (const auto& image : images) {
      // A capture has no file to refill from, so its view is taken anew in either mode.
      if (mode == ReloadMode::kRebuild || image->capture) {
        Fill(*image, captures);
      } else {
        Refill(*image);
      }
    }
  }
}

void PictureImageCache::Sweep() {
  std::erase_if(imagesByName_, [](const auto& file) {
    // A count of 1 is the cache's own pointer. One division still in use keeps the file's other
    // divisions too.
    return std::ranges::all_of(file.second, [](const auto& image) { return image.use_count() == 1; });
  });
}

std::vector<std::string> PictureImageCache::FileNames() const {
  std::vector<std::string> names;
  // A file held in two divisions is named twice.
  for (const auto& [fileName, images] : imagesByName_) names.insert(names.end(), images.size(), fileName);
  return names;
}

}  // namespace kest
