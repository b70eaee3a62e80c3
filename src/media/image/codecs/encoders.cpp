/*
 * Turns an image into the plain byte-per-channel rows that the JPEG and PNG encoders hand to their
 * libraries. Block-compressed input is decoded first and sent through again; the rest is either
 * blitted whole or converted pixel by pixel.
 */
#include "media/image/codecs/encoders.h"

#include "media/image/block_compression.h"
#include "media/image/color_tables.h"
#include "media/image/image_operations.h"
#include "media/image/pixel_access.h"

namespace varur {

std::optional<BaseImage> ScaledCopy(const BaseImage& image, const ColorFormat& format) {
  if (image.format.IsBlockCompressed())
    return DecodeBlockImage(image).and_then([&](const BaseImage& decoded) { return ScaledCopy(decoded, format); });
  auto copy = AllocBaseImage(image.Extent(), format, RowPadding::kNone);
  if (!copy) return std::nullopt;

  // Where nothing needs scaling the blit gives the same bytes, and much sooner.
  const ColorFormat& from = image.format;
  // An alpha width of 0 passes too, so images without alpha take the short way. R5G6B5, with a red
  // width of 5, goes through the loop.
  if (from.red.width == 8 && from.green.width == 8 && from.blue.width == 8 && from.alpha.width % 8 == 0) {
    CopyWholeBaseImage(image, *copy);
    return copy;
  }
  const TargetPixels target = copy->AsTarget();
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgba c = ReadPixel(image, {x, y});
      // Clamped before packing, so that every channel fits the byte it gets.
      const Rgba clamped = {ClampToByte(c.red), ClampToByte(c.green), ClampToByte(c.blue), ClampToByte(c.alpha)};
      StorePixel(target.At({x, y}), format.bytesPerPixel, MakeFormatColorCode(format, clamped));
    }
  }
  return copy;
}

}  // namespace varur
