/*
 * Keeps what a graph was loaded from, so that its picture can be produced again later. A source is
 * built from a path, from the bytes of a file or from pixels, and DecodeSource turns any of the
 * three into an image with an optional alpha image. Pixels are mirrored when the source is built,
 * files each time they are decoded. Building functions return null on failure, and running out of
 * memory is logged.
 */
#include "media/graphics/reload_source.h"

#include <new>
#include <string_view>
#include <utility>

#include "media/base/log.h"
#include "media/base/tracked.h"
#include "media/image/image_operations.h"
#include "media/io/path.h"
#include "media/text/convert.h"

namespace varur {
namespace {

constexpr std::u16string_view kNoRoomForImage = u"転送する基本イメージを保存するメモリ領域の確保に失敗しました\n";
constexpr std::u16string_view kNoRoomForFile = u"転送する画像データを保存するメモリ領域の確保に失敗しました\n";

std::shared_ptr<GraphReloadSource> NewSource(const LoadGraphSettings& settings, bool mirror) {
  return MakeTrackedShared<GraphReloadSource>(Here(),
                                              GraphReloadSource{.mirror = mirror,
                                                                .useAlphaImageFile = settings.create.useAlphaImageFile,
                                                                .useTransparentColor = settings.useTransparentColor});
}

// Mirrors the copy and not the caller's image. DecodeSource hands these pixels out as they are, so
// the mirroring has to happen here.
std::optional<BaseImage> CopyOf(const BaseImage& image, bool mirror) {
  std::optional<BaseImage> copy = CloneBaseImage(image);
  if (!copy) {
    AddLogTextU16(kNoRoomForImage);
    return std::nullopt;
  }
  if (!copy->format.IsChannelFormat() && !copy->format.IsPalette() && !copy->format.IsBlockCompressed()) {
    RecalcUnusedBitsMask(copy->format);
  }
  if (mirror) MirrorBaseImageX(*copy);
  return copy;
}

// An empty path marks a source made from bytes. For a path, a separate alpha image is looked for
// only if the settings asked for one; otherwise the result has no alpha image.
std::optional<ImageWithAlpha> DecodeFile(const GraphReloadSource& source) {
  if (source.path.empty()) return LoadImageWithAlphaImage(source.file.Span(), source.alphaFile.Span(), source.mirror);
  if (source.useAlphaImageFile) return LoadImageWithAlphaImage(source.path, source.mirror);
  std::optional<BaseImage> image = LoadImageToBaseImage(source.path, source.mirror);
  if (!image) return std::nullopt;
  return ImageWithAlpha{std::move(*image)};
}

}  // namespace

SharedSource SourceFromPath(const LoadGraphSettings& settings, std::string_view path, bool mirror) try {
  auto source = NewSource(settings, mirror);
  // Stored as an absolute path, so that a later decode finds the same file even if the current
  // directory has changed by then.
  source->path.assign(MakeAbsolutePath(ToUtf16(path)));
  return source;
} catch (const std::bad_alloc&) {
  AddLogTextU16(u"転送する画像ファイルのファイル名を保存するメモリ領域の確保に失敗しました\n");
  return nullptr;
}

SharedSource SourceFromBytes(const LoadGraphSettings& settings, ImageFileBytes file, bool mirror) try {
  // Empty input gives null without a log line, since no memory ran out.
  if (file.image.empty()) return nullptr;
  auto source = NewSource(settings, mirror);
  // A missing alpha file is no failure, but one that was given and cannot be stored fails the
  // whole source.
  if (source->file.Assign(file.image) && (file.alpha.empty() || source->alphaFile.Assign(file.alpha))) return source;
  AddLogTextU16(kNoRoomForFile);
  return nullptr;
} catch (const std::bad_alloc&) {
  AddLogTextU16(kNoRoomForFile);
  return nullptr;
}

SharedSource SourceFromPixels(const LoadGraphSettings& settings, const BaseImage& image, const BaseImage* alpha,
                              bool mirror) try {
  std::optional<BaseImage> imageCopy = CopyOf(image, mirror);
  std::optional<BaseImage> alphaCopy = alpha ? CopyOf(*alpha, mirror) : std::nullopt;
  // An alpha image that could not be copied fails the call, so the graph does not silently lose
  // its transparency.
  if (!imageCopy || (alpha && !alphaCopy)) return nullptr;
  auto source = NewSource(settings, mirror);
  source->pixels = ImageWithAlpha{std::move(*imageCopy), std::move(alphaCopy)};
  return source;
} catch (const std::bad_alloc&) {
  AddLogTextU16(kNoRoomForImage);
  return nullptr;
}

std::shared_ptr<const ImageWithAlpha> DecodeSource(const SharedSource& source) {
  // The returned pointer shares ownership of the whole source while pointing at its pixels.
  // Nothing is copied, and the source lives for as long as the image is in use.
  if (source->pixels) return {source, &*source->pixels};
  std::optional<ImageWithAlpha> decoded = DecodeFile(*source);
  // Files are decoded anew on each call and the result is not kept in the source, so its memory
  // goes with the caller's last pointer.
  return decoded ? MakeTrackedShared<ImageWithAlpha>(Here(), std::move(*decoded)) : nullptr;
}

}  // namespace varur
