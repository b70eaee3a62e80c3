/*
 * Reads and writes single pixels and channels for code that has to handle many formats. Channel
 * access goes through the raw bits: the loads scale them to a float or to the 0 to 255 range, and
 * the store turns a float back into bits, clamping it for integer channels. LoadColor uses this
 * for channel formats and takes other pixels whole, to split them or look them up in the palette.
 */
#include "media/image/pixel_access.h"

#include <algorithm>
#include <cmath>

namespace varur {
namespace {

int ChannelBytes(const ColorFormat& format) { return format.channelBits / 8; }

double IntegerMax(const ColorFormat& format) { return 0xFFFFFFFF >> (32 - format.channelBits); }

std::uint32_t LoadChannelBits(const ColorFormat& format, const std::byte* pixel, int channel) {
  return LoadPixel(pixel + channel * ChannelBytes(format), ChannelBytes(format));
}

std::uint32_t ChannelBitsOf(const ColorFormat& format, float value) {
  if (format.isFloat) return format.channelBits == 16 ? FloatToHalf(value) : std::bit_cast<std::uint32_t>(value);
  // The allowance makes up for the rounding of `value`, so that 1 / 255 becomes 257 and not 256.
  constexpr double kAllowance = 1.0 / 128;
  return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 1.0f) * IntegerMax(format) + kAllowance);
}

}  // namespace

float LoadChannel(const ColorFormat& format, const std::byte* pixel, int channel) {
  const std::uint32_t bits = LoadChannelBits(format, pixel, channel);
  if (!format.isFloat) return static_cast<float>(bits / IntegerMax(format));
  return format.channelBits == 16 ? HalfToFloat(static_cast<std::uint16_t>(bits)) : std::bit_cast<float>(bits);
}

void StoreChannel(const ColorFormat& format, std::byte* pixel, int channel, float value) {
  StorePixel(pixel + channel * ChannelBytes(format), ChannelBytes(format), ChannelBitsOf(format, value));
}

int LoadChannelAsByte(const ColorFormat& format, const std::byte* pixel, int channel) {
  if (!format.isFloat) return static_cast<int>(LoadChannelBits(format, pixel, channel) >> (format.channelBits - 8));
  // The limits keep the cast within int for infinities and huge floats. NaN needs its own test
  // because std::clamp would pass it through. A channel of 1.5 gives 382.
  constexpr float kIntLimit = 1 << 30;
  const float scaled = LoadChannel(format, pixel, channel) * 255;
  return std::isnan(scaled) ? 0 : static_cast<int>(std::clamp(scaled, -kIntLimit, kIntLimit));
}

Rgba LoadColor(const ColorFormat& format, const std::byte* pixel) {
  if (format.IsChannelFormat()) {
    // An index past the channel count must not be loaded, since its bytes would lie beyond this
    // pixel.
    const auto channel = [&](int i) { return i < format.channelCount ? LoadChannelAsByte(format, pixel, i) : 0; };
    return {channel(0), channel(1), channel(2), channel(3)};
  }
  const std::uint32_t value = LoadPixel(pixel, format.bytesPerPixel);
  if (!format.IsPalette()) return SplitFormatColorCode(format, value);
  const ColorU8 entry = format.palette[value];
  return {entry.red, entry.green, entry.blue, entry.alpha};
}

}  // namespace varur
