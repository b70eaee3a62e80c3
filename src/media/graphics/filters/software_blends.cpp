// The blends' integer arithmetic. Throughout, `s` is a level of the source and `b` one of the blend graph.
#include <algorithm>
#include <array>

#include "media/base/numeric.h"
#include "media/graphics/filters/parameters.h"
#include "media/graphics/filters/pixel_math.h"
#include "media/graphics/filters/software_filters.h"
#include "media/graphics/filters/work_images.h"

namespace varur::filter {
namespace {

using enum GraphBlendType;

// The multiply half covers 0 to 253. The screen half can pass the top by one, hence the cap: 255
// and 255 give 511 - 255 = 256.
int MultiplyOrScreen(bool multiply, int s, int b) {
  return std::min(255, multiply ? 2 * s * b >> 8 : (2 * ((256 - b) * s + 256 * b) >> 8) - 255);
}

// A gamma curve: dark blend levels square the source, bright ones take its root. With s = 64, b =
// 0 gives 16 and b = 255 gives 127. Splitting at 128 also keeps `light` from being 0 where it
// divides.
int SoftLight(int s, int b) {
  const float light = static_cast<float>(b) / 255;
  const float exponent = b < 128 ? 2 * (1 - light) : 0.5f / light;
  return static_cast<int>(255 * PowFloat(static_cast<float>(s) / 255, exponent));
}

// The level at full strength.
int Combine(GraphBlendType type, int s, int b) {
  switch (type) {
    case kMultiply: return s * b >> 8;
    case kDifference: return std::max(s - b, 0);
    case kAdd: return std::min(s + b, 255);
    case kScreen: return 255 - ((255 - b) * (255 - s) >> 8);
    case kOverlay: return MultiplyOrScreen(s < 128, s, b);
    // At b = 255 the divisor would be 0, so that level is answered apart.
    case kDodge: return b < 255 ? std::min(255, s * 256 / (255 - b)) : 255;
    // The added 1 keeps the divisor above 0. With b = 0, s = 254 already falls to -1 and is raised
    // to 0, while s = 255 stays 255.
    case kBurn: return std::max(0, 255 + (s - 255) * 256 / (b + 1));
    case kDarken: return std::min(s, b);
    case kLighten: return std::max(s, b);
    case kSoftLight: return SoftLight(s, b);
    case kHardLight: return MultiplyOrScreen(b < 128, s, b);
    case kExclusion: return std::min(255, 2 * ((128 - b) * s + 128 * b) >> 8);
    // kNormal ends here; BlendPixel and RunInSoftware handle the other types without a case before
    // they get this far.
    default: return b;
  }
}

// A weight of 65,536 would reach `to`.
int Toward(int from, int to, int weight) { return from + ((to - from) * weight >> 16); }

ColorU8 MapChannelPairs(ColorU8 source, ColorU8 other, int alpha, auto combine) {
  return MakeColorU8(combine(source.red, other.red), combine(source.green, other.green),
                     combine(source.blue, other.blue), alpha);
}

// The ratio runs from 0 to 256.
ColorU8 BlendPixel(GraphBlendType type, int ratio, ColorU8 source, ColorU8 other) {
  if (type == kMultiplyAlphaOnly) {
    // The weight peaks at 256 * 255 = 65,280. Alphas 200 and 128 aim at 100: the full ratio gives
    // 100, half of it 150.
    source.alpha = static_cast<std::uint8_t>(Toward(source.alpha, other.alpha * source.alpha >> 8, ratio * 255));
    return source;
  }
  if (type != kNormalWithAlpha && type != kAddWithAlpha) {
    // The blend pixel's alpha scales the weight, so where it is 0 the source comes through
    // unchanged.
    return MapChannelPairs(source, other, source.alpha,
                           [&](int s, int b) { return Toward(s, Combine(type, s, b), other.alpha * ratio); });
  }

  // The blend pixel is laid over the source. These are the shares of the two in the new alpha, times 256.
  const int cover = other.alpha * ratio >> 8;
  // With source alpha 255 and cover 128, `below` is 32,640, `above` 32,768 and the new alpha 255.
  // Levels s = 200 and b = 100 then give 149, or 250 when adding.
  const int below = source.alpha * (256 - cover);
  const int above = cover * 256;
  const int alpha = (below + above) >> 8;
  // Happens only when source alpha and cover are both 0, which would make both divisors below 0.
  if (alpha == 0) return {};
  return MapChannelPairs(source, other, alpha, [&](int s, int b) {
    return type == kAddWithAlpha ? std::min(255, (b * cover + s * source.alpha) / alpha)
                                 : (s * below + b * above) / (below + above);
  });
}

}  // namespace

int RunInSoftware(const GraphFilterInfo& info, const GraphBlend& blend) {
  if (blend.type == kChannelMix) {
    return MapPixelPairs(info, blend.graph, info.rect, [from = Decode(blend.channels)](ColorU8 s, ColorU8 b) {
      // The order must match ChannelMix::From, since the decoded values index this array.
      const std::array levels{s.red, s.green, s.blue, s.alpha, b.red, b.green, b.blue, b.alpha};
      return MakeColorU8(levels[from[0]], levels[from[1]], levels[from[2]], levels[from[3]]);
    });
  }
  const int ratio = static_cast<int>(BlendRatio(blend) * 256);
  const bool premultiplied = blend.premultiplied;
  return MapPixelPairs(info, blend.graph, info.rect, [=, type = blend.type](ColorU8 source, ColorU8 other) {
    // Blending works on straight colours. Stored multiplies by the alpha of the result, not of the
    // source, as some types change it.
    return Stored(BlendPixel(type, ratio, Straight(source, premultiplied), Straight(other, premultiplied)),
                  premultiplied);
  });
}

}  // namespace varur::filter
