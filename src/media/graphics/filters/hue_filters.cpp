// The software filters that take a pixel apart into hue, saturation and lightness and build it again.
#include <algorithm>

#include "media/graphics/filters/parameters.h"
#include "media/graphics/filters/pixel_math.h"
#include "media/graphics/filters/software_filters.h"
#include "media/graphics/filters/work_images.h"

namespace varur::filter {
namespace {

// The unit of saturation, and the steps from one primary or secondary colour to the next. Red is hue 0.
constexpr int kOne = 256;
constexpr int kFullCircle = 6 * kOne;

int ToFixed(float value) { return static_cast<int>(value * kOne); }

// How far each channel lies below the largest, where the smallest lies `kOne` below. Grey counts as red.
struct Depths {
  int red = 0;
  int green = kOne;
  int blue = kOne;
};

struct Analysis {
  Depths depths;
  int saturation = 0;
  int lightness = 0;  // 0 to 255
};

Analysis Analyse(ColorU8 pixel) {
  const int max = std::max({pixel.red, pixel.green, pixel.blue});
  const int min = std::min({pixel.red, pixel.green, pixel.blue});
  const int lightness = (max + min) >> 1;
  if (max == min) return {.lightness = lightness};
  const auto depth = [&](int level) { return (max - level) * kOne / (max - min); };
  return {.depths = {depth(pixel.red), depth(pixel.green), depth(pixel.blue)},
          .saturation = (max - min) * kOne / (lightness <= 128 ? max + min : 512 - max - min),
          .lightness = lightness};
}

// Negative between magenta and red.
int Hue(const Depths& depths) {
  if (depths.red == 0) return depths.blue - depths.green;
  if (depths.green == 0) return 2 * kOne + depths.red - depths.blue;
  return 4 * kOne + depths.green - depths.red;
}

// These two give the fully saturated colour at middle lightness. They differ by a level here and there.

ColorU8 PureColor(int hue) {
  hue = (hue + kFullCircle) % kFullCircle;
  const int rising = hue % kOne;
  const int falling = 255 - rising;
  switch (hue / kOne) {
    case 0: return MakeColorU8(255, rising, 0, 0);
    case 1: return MakeColorU8(falling, 255, 0, 0);
    case 2: return MakeColorU8(0, 255, rising, 0);
    case 3: return MakeColorU8(0, falling, 255, 0);
    case 4: return MakeColorU8(rising, 0, 255, 0);
    default: return MakeColorU8(255, 0, falling, 0);
  }
}

ColorU8 PureColor(const Depths& depths) {
  const auto height = [](int depth) { return std::min(255, kOne - depth); };
  return MakeColorU8(height(depths.red), height(depths.green), height(depths.blue), 0);
}

ColorU8 Rebuild(ColorU8 pure, int saturation, int lightness, std::uint8_t alpha) {
  pure.alpha = alpha;
  return MapChannels(pure, [&](int level) {
    level += (128 - level) * (kOne - saturation) >> 8;
    return lightness <= 128 ? 2 * lightness * level >> 8 : level + (2 * (255 - level) * (lightness - 128) >> 8);
  });
}

}  // namespace

int Apply(const GraphFilterInfo& info, const Hsb& hsb) {
  const HsbChange change = Decode(hsb);
  const int hue = ToFixed(change.sextants);
  const int saturationFactor = kOne + ToFixed(change.saturation);
  const auto brighten = [by = ToFixed(change.brightness)](int level) {
    return by > 0 ? level + ((255 - level) * by >> 8) : level * (by + kOne) >> 8;
  };
  return MapPixels(info, [=](ColorU8 pixel) {
    const Analysis old = Analyse(MapChannels(Straight(pixel, hsb.premultiplied), brighten));
    const ColorU8 pure = PureColor(hsb.kind == 1 ? hue : Hue(old.depths) + hue);
    const int saturation = std::min(kOne, saturationFactor * old.saturation >> 8);
    return Stored(Rebuild(pure, saturation, old.lightness, pixel.alpha), hsb.premultiplied);
  });
}

int Apply(const GraphFilterInfo& info, const BrightnessScale& scale) {
  constexpr int kFractionBits = 12;
  const LightnessRange range = Decode(scale);
  const int factor = (255 << kFractionBits) / (range.upper - range.lower);
  return MapPixels(info, [=](ColorU8 pixel) {
    const Analysis old = Analyse(Straight(pixel, scale.premultiplied));
    const int lightness = ClampToByte((old.lightness - range.lower) * factor >> kFractionBits);
    return Stored(Rebuild(PureColor(old.depths), old.saturation, lightness, pixel.alpha), scale.premultiplied);
  });
}

}  // namespace varur::filter
