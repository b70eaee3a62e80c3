/*
 * Builds pixel formats and converts between colours and pixel values. MakeFormatColorCode searches
 * a palette, or fits each channel to its field with Pack; SplitFormatColorCode widens the fields
 * again with Unpack. The palette formats are ordinary 32-bit formats cut to one byte per pixel, so
 * their channel fields describe the entries and not the index.
 */
#include "media/image/color_format.h"

#include <algorithm>

namespace varur {
namespace {

constexpr int kHalfExponentOffset = 127 - 15;
constexpr int kHalfMantissaShift = 23 - 10;

std::uint32_t NearestPaletteIndex(const Palette& palette, Rgba color) {
  const auto square = [](std::int64_t difference) { return static_cast<double>(difference) * difference; };
  std::uint32_t nearest = 0;
  // Above the largest distance between two colours in range, 3 * 255 * 255 = 195075. A colour
  // farther than this from every entry gets index 0.
  double shortest = 0xFFFFFF;
  for (std::uint32_t i = 0; i < palette.size(); ++i) {
    const ColorU8 entry = palette[i];
    const double distance = square(std::int64_t{color.red} - entry.red) +
                            square(std::int64_t{color.green} - entry.green) +
                            square(std::int64_t{color.blue} - entry.blue);
    if (distance < shortest) {
      shortest = distance;
      nearest = i;
    }
  }
  return nearest;
}

std::uint32_t Pack(const ChannelField& field, int value) {
  const std::uint32_t byte = value & 0xFF;
  // Narrow fields keep the top bits, so 255 becomes 31 in 5 bits, and an absent field of width 0
  // gives 0. Wider ones are scaled in 64 bits: 255 becomes 1023 in 10.
  const std::uint32_t fitted = field.width <= 8 ? byte >> (8 - field.width) : std::uint64_t{byte} * field.Max() / 255;
  return fitted << field.shift;
}

int Unpack(const ChannelField& field, std::uint32_t pixel) {
  const std::uint32_t value = field.Extract(pixel);
  // An absent channel has a Max of 0, and returning early for 0 avoids dividing by it.
  if (field.Max() == 255 || value == 0) return static_cast<int>(value);
  // Rounds down: 16 in a 5-bit field gives 16 * 255 / 31 = 131.
  return static_cast<int>(std::uint64_t{value} * 255 / field.Max());
}

}  // namespace

ColorFormat PaletteFormat(const Palette& palette, bool hasAlpha) {
  ColorFormat format = hasAlpha ? kFormatARGB32 : kFormatXRGB32;
  format.bytesPerPixel = 1;
  format.bitsPerPixel = 8;
  format.maxPaletteIndex = 255;
  format.palette = palette;
  return format;
}

ColorFormat Gray8Format() {
  Palette palette;
  for (int i = 0; i < 256; ++i) palette[i] = MakeColorU8(i, i, i, 0);
  return PaletteFormat(palette, false);
}

ColorFormat Pal8Format(bool hasAlpha) {
  Palette palette;
  for (int i = 0; i < 256; ++i)
    palette[i] = MakeColorU8((i & 7) * 255 / 7, (i >> 3 & 7) * 255 / 7, (i >> 5 & 3) * 85, hasAlpha ? 255 : 0);
  return PaletteFormat(palette, hasAlpha);
}

ColorFormat BlockFormat(BlockCode code) {
  ColorFormat format = kFormatARGB32;
  format.blockCode = code;
  // A DXT1 block packs 16 pixels into 8 bytes, the other codes into 16.
  format.bitsPerPixel = code == BlockCode::kDxt1 ? 4 : 8;
  return format;
}

std::uint32_t MakeFormatColorCode(const ColorFormat& format, Rgba color) {
  if (format.IsPalette()) return NearestPaletteIndex(format.palette, color);
  if (format.IsChannelFormat() && format.channelBits == 8)
    return MakeFormatColorCode(kFormatABGR32, color) & 0xFFFFFFFF >> (32 - 8 * format.channelCount);
  return Pack(format.red, color.red) | Pack(format.green, color.green) | Pack(format.blue, color.blue) |
         Pack(format.alpha, color.alpha) | format.unusedMask;
}

Rgba SplitFormatColorCode(const ColorFormat& format, std::uint32_t value) {
  return {Unpack(format.red, value), Unpack(format.green, value), Unpack(format.blue, value),
          Unpack(format.alpha, value)};
}

float HalfToFloat(std::uint16_t half) {
  // Without this case the added exponent offset would turn 0 into a small positive number.
  if (half == 0) return 0;
  const std::uint32_t sign = half >> 15;
  // Moves the exponent to the float's bias: 1.0 is 0x3C00, whose 15 becomes 127.
  const std::uint32_t exponent = (half >> 10 & 0x1F) + kHalfExponentOffset;
  const std::uint32_t mantissa = half & 0x3FF;
  return std::bit_cast<float>(sign << 31 | exponent << 23 | mantissa << kHalfMantissaShift);
}

std::uint16_t FloatToHalf(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const int exponent = static_cast<int>(bits >> 23 & 0xFF) - kHalfExponentOffset;
  // Magnitudes below 2^-15 become 0, without their sign. Exponents that are too large are held at
  // 31 below, so they cannot spill into the sign bit.
  if (exponent < 0) return 0;
  return static_cast<std::uint16_t>(bits >> 31 << 15 | std::min(exponent, 0x1F) << 10 |
                                    (bits >> kHalfMantissaShift & 0x3FF));
}

}  // namespace varur
