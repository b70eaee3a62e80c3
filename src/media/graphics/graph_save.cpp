// The calls of graph_pixels.h that write image files.
#include <algorithm>
#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "media/base/log.h"
#include "media/graphics/graph_pixels.h"
#include "media/graphics/graph_record.h"
#include "media/image/image_operations.h"
#include "media/image/image_saving.h"
#include "media/text/convert.h"

namespace varur {
namespace {

// jpegQuality and pngLevel are each read for their own type only. DDS is written here as a single
// image with one level and no cube faces. A type outside the list gives false, which Save turns
// into -1.
bool Write(const BaseImage& image, std::u16string_view path, SaveOptions options) {
  switch (options.type) {
    case ImageFileType::kBmp: return WriteBaseImageAsBmp(path, image);
    case ImageFileType::kJpeg: return WriteBaseImageAsJpeg(path, image, options.jpegQuality);
    case ImageFileType::kPng: return WriteBaseImageAsPng(path, image, options.pngLevel);
    case ImageFileType::kDds: return WriteBaseImageAsDds(path, {&image, 1}, false, 1);
  }
  return false;
}

// The callers pass the lock as a temporary, which lives until this call has returned, so the
// pixels stay locked while the file is written.
int Save(const std::optional<LockedPixels>& pixels, std::string_view path, SaveOptions options) {
  return pixels && Write(pixels->Image(), ToUtf16(path), options) ? 0 : -1;
}

// Returns an image of its own because the lock ends with this function, while the DDS writer needs
// all the levels at once.
std::optional<BaseImage> CopyLevel(const GraphRecord& graph, int face, int level) {
  const Size size = ComputeMipLevelSize(graph.size, level);
  const auto pixels = LockGraphPixelsForRead({graph.Handle(), face, level}, Rect::At({}, size));
  if (!pixels) return std::nullopt;
  // The copy takes the format of the locked pixels, so the level is stored as it was read.
  std::optional<BaseImage> copy = AllocBaseImage(size, pixels->Image().format);
  if (copy && CopyWholeBaseImage(pixels->Image(), *copy)) return copy;
  AddLogTextU16(u"描画対象にできるグラフィックハンドル保存処理で使用するメモリの確保に失敗しました\n");
  return std::nullopt;
}

int SaveAllLevelsAsDds(const GraphRecord& graph, std::string_view path) {
  const TextureFormatDesc& desc = graph.image->desc;
  std::vector<BaseImage> images;
  try {
    // A negative level count would become a huge unsigned number in the product. It counts as 0
    // here, just as the level loop below runs no times for it.
    images.reserve(static_cast<std::size_t>(graph.image->SurfaceCount()) * std::max(desc.mipLevelCount, 0));
  } catch (const std::bad_alloc&) {
    return AddLogTextFail(
        u"描画対象にできるグラフィックハンドル保存処理で使用する BaseImage "
        u"構造体配列を保存するためのメモリの確保に失敗しました\n");
  }
  // Levels run inside faces, so an image's index is face * mipLevelCount + level: with 3 levels,
  // level 1 of face 2 is at index 7.
  for (int face = 0; face < graph.image->SurfaceCount(); ++face) {
    for (int level = 0; level < desc.mipLevelCount; ++level) {
      std::optional<BaseImage> image = CopyLevel(graph, face, level);
      // One level that cannot be read ends the save before the file is written.
      if (!image) return -1;
      images.push_back(std::move(*image));
    }
  }
  return WriteBaseImageAsDds(ToUtf16(path), images, desc.cubeMap, desc.mipLevelCount) ? 0 : -1;
}

}  // namespace

int SaveScreenArea(const Rect& rect, std::string_view path, SaveOptions options) {
  return Save(LockDrawTargetPixelsForRead(rect), path, options);
}

int SaveGraphArea(int graph, const Rect& rect, std::string_view path, SaveOptions options) {
  const GraphRecord* const record = LookupGraphRecord(graph);
  if (!record) return -1;
  // Only a rectangle equal to the full bounds takes every face and level along. A smaller one,
  // even by a pixel, is written as a single image, as is a graph that is not a texture.
  if (options.type == ImageFileType::kDds && record->IsTexture() && rect == record->Bounds()) {
    return SaveAllLevelsAsDds(*record, path);
  }
  return Save(LockGraphPixelsForRead({graph}, rect), path, options);
}

}  // namespace varur
