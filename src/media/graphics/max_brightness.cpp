/*
 * Raises a colour to full brightness while keeping its hue and saturation, and fills the texels of
 * a lookup volume with the results.
 */
#include "media/graphics/max_brightness.h"

#include <algorithm>

namespace varur {

Rgba ConvertRGBToMaxBrightnessRGB(int red, int green, int blue) {
  for (int* const channel : {&red, &green, &blue}) *channel = std::clamp(*channel, 0, 255);
  const int low = std::min({red, green, blue});
  const int high = std::max({red, green, blue});
  if (low == high) return {255, 255, 255, 255};

  // `high` cannot be 0 here, as the channels differ. (100, 50, 0) has saturation 255 and becomes
  // (255, 127, 0).
  const int saturation = (high - low) * 255 / high;
  const auto raise = [&](int channel) { return 255 - saturation * (255 + (low - channel) * 255 / (high - low)) / 255; };
  return {raise(red), raise(green), raise(blue), 255};
}

ColorU8 MaxBrightnessTexel(int red, int green, int blue) {
  constexpr int kLevelsPerTexel = 256 / kMaxBrightnessVolumeSide;
  // The hue of a nearly black colour is only noise.
  constexpr int kDarkestHue = 16 / kLevelsPerTexel;
  // With two levels to a texel the limit is 8, so texels whose channels all stand for levels below
  // 16 are white.
  if (std::max({red, green, blue}) < kDarkestHue) return {255, 255, 255, 255};
  const Rgba color =
      ConvertRGBToMaxBrightnessRGB(red * kLevelsPerTexel, green * kLevelsPerTexel, blue * kLevelsPerTexel);
  return MakeColorU8(color.red, color.green, color.blue, color.alpha);
}

}  // namespace varur
