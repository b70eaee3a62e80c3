/*
 * Turns bytes into base images by offering them to a list of loaders and taking the first result.
 * The path overloads read the file and hand on its bytes, the span overload loads and mirrors, and
 * both pair overloads share one template that needs the main image but not the alpha image. The
 * init and term functions guard the WIC factory with a flag.
 */
#include "media/image/image_loading.h"

#include "media/image/block_compression.h"
#include "media/image/codecs/loaders.h"
#include "media/image/codecs/platform_decoders.h"
#include "media/image/image_operations.h"
#include "media/io/files.h"

namespace varur {
namespace {

// The order matters: PngImageLoader sees only what the three before it turned down, and the WIC
// loader comes last.
constexpr ImageLoader* kImageLoaderTable[] = {
    BmpImageLoader, JpegImageLoader, PngImageLoaderFast, PngImageLoader,  TgaImageLoader,
    DdsImageLoader, TiffImageLoader, BgraImageLoader,    DbimImageLoader, WicImageLoader,
};

bool initialized = false;

std::optional<BaseImage> TryLoaders(std::span<const std::byte> file) {
  if (file.empty()) return std::nullopt;
  for (ImageLoader* load : kImageLoaderTable)
    if (auto image = load(file)) return image;
  return std::nullopt;
}

template <typename Source>
std::optional<ImageWithAlpha> LoadPair(Source source, Source alphaSource, bool mirror) {
  auto image = LoadImageToBaseImage(source, mirror);
  if (!image) return std::nullopt;
  // An alpha image of another size is kept: making a graph of the two then fails, as the author should see.
  return ImageWithAlpha{std::move(*image), LoadImageToBaseImage(alphaSource, mirror)};
}

}  // namespace

int InitBaseImageManager() {
  if (initialized) return -1;
  InitWicFactory();
  initialized = true;
  return 0;
}

int TermBaseImageManager() {
  if (!initialized) return -1;
  ReleaseWicFactory();
  initialized = false;
  return 0;
}

std::optional<BaseImage> LoadImageToBaseImage(std::span<const std::byte> file, bool mirror) {
  auto image = TryLoaders(file);
  // Decompression has to come first, because MirrorBaseImageX refuses block-compressed images.
  if (image && mirror && DecompressBlockImage(*image)) MirrorBaseImageX(*image);
  return image;
}

std::optional<BaseImage> LoadImageToBaseImage(std::u16string_view path, bool mirror) {
  const auto file = ReadWholeFile(path);
  if (!file) return std::nullopt;
  return LoadImageToBaseImage(file->Span(), mirror);
}

std::optional<ImageWithAlpha> LoadImageWithAlphaImage(std::u16string_view path, bool mirror) {
  // The explicit argument turns the generated name into a view; the temporary string lives until
  // LoadPair returns.
  return LoadPair<std::u16string_view>(path, MakeAlphaImageName(path), mirror);
}

std::optional<ImageWithAlpha> LoadImageWithAlphaImage(std::span<const std::byte> file,
                                                      std::span<const std::byte> alphaFile, bool mirror) {
  return LoadPair(file, alphaFile, mirror);
}

std::u16string MakeAlphaImageName(std::u16string_view path) {
  // Without a dot rfind gives npos, the largest value, so the minimum puts the suffix at the end:
  // "chara" becomes "chara_a".
  return std::u16string(path).insert(std::min(path.rfind(u'.'), path.size()), u"_a");
}

}  // namespace varur
