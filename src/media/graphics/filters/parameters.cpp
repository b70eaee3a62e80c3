/*
 * Clamps the arguments of filters and blends and converts them to the units that software filters
 * and device plans share, so that both start from the same numbers. The functions keep no state;
 * ChromaBlock alone looks at graphs. Callers divide by some of the results without a check, so the
 * limits set here matter.
 */
#include "media/graphics/filters/parameters.h"

#include <algorithm>

#include "media/base/numeric.h"
#include "media/graphics/filters/pixel_math.h"
#include "media/graphics/graph.h"

namespace varur::filter {
namespace {

// The detour through per cent rounds differently from a plain division by 255, and pixels show it.
float Percent(int level) { return static_cast<float>(level) * 100 / 255; }

float Unit(int level) { return std::clamp(static_cast<float>(level) / 255, 0.0f, 1.0f); }

std::optional<int> ChromaStep(int luma, int chroma) {
  // Compares with the size rounded down: luma 5 fits chroma 2 at step 2, but chroma 3 at no step.
  for (const int step : {1, 2, 4}) {
    if (chroma == luma / step) return step;
  }
  return std::nullopt;
}

}  // namespace

ColorF Decode(const Mono& mono) {
  // A `cb` of 255 is 100 per cent and becomes 0.5, the end of the chroma range.
  const float cb = std::clamp(Percent(mono.cb) / 200, -0.5f, 0.5f);
  const float cr = std::clamp(Percent(mono.cr) / 200, -0.5f, 0.5f);
  return {cr * 1.402f, -0.34414f * cb - 0.71414f * cr, cb * 1.772f};
}

GaussKernel Decode(const Gauss& gauss) {
  GaussKernel kernel{.count = gauss.pixelWidth <= 8 ? 4 : gauss.pixelWidth <= 16 ? 8 : 16};
  // Strength 0 would divide 0 by 0 at the centre. With this floor the centre weighs 1 and the rest
  // vanish, which leaves the picture unblurred.
  const float variance = std::max(1e-10f, static_cast<float>(gauss.strength) / 100);
  float side = 0;
  for (int k = 0; k < kernel.count; ++k) {
    kernel.weights[k] = ExpFloat(-0.5f * static_cast<float>(k * k) / variance);
    if (k > 0) side += kernel.weights[k];
  }
  // Side weights count twice, so that the whole kernel adds up to 1.
  const float total = kernel.weights[0] + 2 * side;
  for (float& weight : kernel.weights) weight /= total;
  return kernel;
}

int Decode(const DownScale& downScale) { return downScale.divisor <= 2 ? 2 : downScale.divisor <= 4 ? 4 : 8; }

float Decode(const BrightClip& clip) { return Unit(clip.level); }

LightnessRange Decode(const BrightnessScale& scale) {
  const int lower = std::clamp(scale.lower, 0, 254);
  const int upper = std::clamp(scale.upper, 1, 255);
  // `lower` is at most 254, so one more still fits: 254 and 254 become 254 and 255.
  return {lower, upper == lower ? lower + 1 : upper};
}

HsbChange Decode(const Hsb& hsb) {
  const float turns = static_cast<float>(hsb.hue) / 360;
  const float saturation = std::clamp(Percent(hsb.saturation) / 100, -1.0f, 1.0f);
  // Kind 0 shifts the hue by up to half a circle either way, -3 to 3 sextants; other kinds take 0
  // to 6.
  return {.sextants = (hsb.kind == 0 ? std::clamp(turns, -0.5f, 0.5f) : std::clamp(turns, 0.0f, 1.0f)) * 6,
          .saturation = saturation > 0 ? 5 * saturation : saturation,
          .brightness = std::clamp(Percent(hsb.brightness) / 100, -1.0f, 1.0f)};
}

LevelRanges Decode(const Level& level) {
  const float gamma = std::max(0.001f, static_cast<float>(level.gammaPercent) / 100);
  // A reversed pair collapses onto its second value: 200 and 100 both become 100 / 255, a range
  // without width.
  return {.min = Unit(std::min(level.min, level.max)),
          .max = Unit(level.max),
          .afterMin = Unit(std::min(level.afterMin, level.afterMax)),
          .afterMax = Unit(level.afterMax),
          .gamma = gamma,
          .exponent = 1 / gamma};
}

std::uint8_t LevelCurve(int level, float exponent) {
  // The fraction is cut off, not rounded: level 64 at exponent 0.5 gives about 127.75 and is
  // stored as 127.
  const float curved = PowFloat(static_cast<float>(level) / 255, exponent) * 255;
  return curved > 255 ? std::uint8_t{255} : static_cast<std::uint8_t>(curved);
}

std::optional<Size> ChromaBlock(int source, const YuvToRgb& yuv) {
  if (!IsGraphHandleValid(yuv.chromaGraph)) return std::nullopt;
  const Size luma = *QueryGraphDimensions(source);
  const Size chroma = *QueryGraphDimensions(yuv.chromaGraph);
  const std::optional<int> across = ChromaStep(luma.width, chroma.width);
  const std::optional<int> down = ChromaStep(luma.height, chroma.height);
  return across && down ? std::optional(Size{*across, *down}) : std::nullopt;
}

float BlendRatio(const GraphBlend& blend) { return Unit(blend.ratio); }

std::array<int, 4> Decode(const ChannelMix& mix) {
  std::array sources{mix.red, mix.green, mix.blue, mix.alpha};
  for (int own = 0; int& source : sources) {
    // A number outside the two graphs' channels falls back to the source's own channel in that
    // position, so an invalid `green` reads green.
    if (source < ChannelMix::kSourceRed || source > ChannelMix::kBlendAlpha) source = own;
    ++own;
  }
  return sources;
}

ColorU8 StoredColor(ColorCode color, int alpha, bool premultiplied) {
  const Rgba channels = SplitScreenColorCode(color);
  return Stored(MakeColorU8(channels.red, channels.green, channels.blue, ClampToByte(alpha)), premultiplied);
}

}  // namespace varur::filter
