// The small steps of integer arithmetic that the software filters and blends share.
#pragma once

#include "media/image/color.h"
#include "media/image/color_tables.h"

namespace varur::filter {

// `change(level)` on red, green and blue; the alpha stays.
constexpr ColorU8 MapChannels(ColorU8 pixel, auto change) {
  return MakeColorU8(change(pixel.red), change(pixel.green), change(pixel.blue), pixel.alpha);
}

// From a pixel as it is stored to its straight colour, and back.
inline ColorU8 Straight(ColorU8 pixel, bool premultiplied) {
  return premultiplied ? MapChannels(pixel, [&](int level) { return kDivideTable[level][pixel.alpha]; }) : pixel;
}
inline ColorU8 Stored(ColorU8 pixel, bool premultiplied) {
  return premultiplied ? MapChannels(pixel, [&](int level) { return kMultiplyTable[level][pixel.alpha]; }) : pixel;
}

inline constexpr int kLuminanceBits = 12;

// In fixed point. The weights fall just short of 1, so white comes to 254 and a fraction.
constexpr int Luminance(ColorU8 pixel) { return 2404 * pixel.green + 1224 * pixel.red + 466 * pixel.blue; }

}  // namespace varur::filter
