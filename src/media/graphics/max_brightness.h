// The colour of the same hue and saturation at full brightness, which toon shading looks up in a volume texture.
#pragma once

#include "media/image/color.h"

namespace varur {

// Channels above 255 count as 255. Black and greys give white; the alpha is always 255.
Rgba ConvertRGBToMaxBrightnessRGB(int red, int green, int blue);

// The volume has a texel for every second level of each channel.
inline constexpr int kMaxBrightnessVolumeSide = 128;
ColorU8 MaxBrightnessTexel(int red, int green, int blue);

}  // namespace varur
