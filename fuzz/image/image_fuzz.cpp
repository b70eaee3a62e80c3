// Loads any bytes as an image, then touches all that the result claims to hold.
#include <cstdint>

#include "media/image/block_compression.h"
#include "media/image/image_loading.h"
#include "media/image/image_operations.h"
#include "support/native/base/pages.h"

using namespace varur;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  test::largestPageAllocation = 40 << 20;  // A few bytes can describe a vast image, which only costs time.
  auto image = LoadImageToBaseImage(std::as_bytes(std::span(data, size)));
  if (!image) return 0;

  const ImageLevel last = GetBaseImageLevel(*image, image->FaceCount() - 1, image->LevelCount() - 1);
  if (std::to_address(last.bytes.end()) != image->storage.end()) __builtin_trap();
  if (image->Bounds().Empty()) return 0;
  if (!DecompressBlockImage(*image)) return 0;

  const Rect corner = Intersect(image->Bounds(), {image->width - 4, image->height - 4, image->width, image->height});
  GetBaseImagePixelRGBA(*image, corner.Origin());
  ReadPixelAsARGB32(*image, corner.Origin());
  for (const ColorFormat& format : {kFormatARGB32, kFormatR5G6B5, kFormatARGBF32, image->format}) {
    BaseImage target = AllocBaseImage(corner.Extent(), format).value();
    CopyBaseImageRect(*image, corner, target, {});
    PixelFormatConvertBlt(target.AsTarget(), {}, image->AsSource(), corner, {.transparentColor = ColorU8{}});
    PixelFormatConvertBlt(target.AsTarget(), {}, image->AsSource(), corner, {.alphaImage = image->AsSource()});
  }
  return 0;
}
