// The library's one pixel converter: copies a rectangle between buffers of any two uncompressed formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "media/base/geometry.h"
#include "media/image/color_format.h"

namespace varur {

// Rows of pixels that belong to someone else, as does the format.
template <typename Byte>
struct PixelRows {
  Byte* pixels = nullptr;
  int pitch = 0;
  const ColorFormat* format = nullptr;

  Byte* At(Point p) const { return pixels + std::ptrdiff_t{p.y} * pitch + std::ptrdiff_t{p.x} * format->bytesPerPixel; }
};
using SourcePixels = PixelRows<const std::byte>;
using TargetPixels = PixelRows<std::byte>;

struct ConvertOptions {
  // Replaces the source's alpha; it is read at the source's coordinates. One without an alpha channel gives its red.
  std::optional<SourcePixels> alphaImage;

  // This colour (not a pixel value; its alpha is ignored) becomes transparent, provided that the target has alpha and
  // nothing else supplies it.
  std::optional<ColorU8> transparentColor;

  // Source pixels of this value leave the target as it is. Ignored when mirroring.
  std::optional<std::uint32_t> skippedPixel;

  bool mirror = false;        // Rows are written right to left.
  bool alphaOnly = false;     // Red, green and blue become 0.
  bool redAsAlpha = false;    // Alpha is the source's red.
  bool matchPalette = false;  // Between different palettes, look for the nearest colour instead of copying the index.
};

// Nothing is clipped. Fails for an empty rectangle or an impossible pair of formats. Otherwise the result is 0, except
// that a plain copy of palette indices gives the highest one.
//
// The common pairs of layouts, converted without options, widen a channel with zero bits (31 becomes 248). Everything
// else maps the maximum to the maximum.
std::optional<int> PixelFormatConvertBlt(const TargetPixels& target, Point at, const SourcePixels& source,
                                         const Rect& sourceRect, const ConvertOptions& options = {});

// Averages each 2 x 2 block of a 16- or 32-bit source into one pixel of a target of the same format. Each side of the
// rectangle must be 1 or even.
bool DownsampleHalfBlt(const TargetPixels& target, Point at, const SourcePixels& source, const Rect& sourceRect);

}  // namespace varur
