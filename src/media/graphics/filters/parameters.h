// The filters' arguments, clamped and brought into the units that the processor and the shaders both start from.
#pragma once

#include <array>
#include <optional>

#include "media/graphics/graph_blend.h"
#include "media/graphics/graph_filter.h"

namespace varur::filter {

// What Mono adds to a pixel's luminance, where 1 is white.
ColorF Decode(const Mono& mono);

// Weight 0 is the centre's. Weight k is shared by the pixels 2k - 1 and 2k away, and counts once on either side.
struct GaussKernel {
  static constexpr int kMaxWeights = 16;

  int count = 0;
  std::array<float, kMaxWeights> weights{};
};
GaussKernel Decode(const Gauss& gauss);

// The factor: 2, 4 or 8.
int Decode(const DownScale& downScale);

// From 0 to 1.
float Decode(const BrightClip& clip);

// The two differ, but may be reversed.
struct LightnessRange {
  int lower;
  int upper;
};
LightnessRange Decode(const BrightnessScale& scale);

struct HsbChange {
  float sextants;    // the new hue, or what is added to the old one
  float saturation;  // -1 to 5; the factor is one more
  float brightness;  // -1 is black and 1 white
};
HsbChange Decode(const Hsb& hsb);

// From 0 to 1, each pair in order.
struct LevelRanges {
  float min;
  float max;
  float afterMin;
  float afterMax;
  float gamma;
  float exponent;  // 1 / gamma
};
LevelRanges Decode(const Level& level);

// The gamma curve for a level from 0 to 255, the same in the processor's table and the device's curve graph.
std::uint8_t LevelCurve(int level, float exponent);

// How many luma pixels share one chroma pixel. Nothing without a chroma graph that suits the source.
std::optional<Size> ChromaBlock(int source, const YuvToRgb& yuv);

// From 0 to 1.
float BlendRatio(const GraphBlend& blend);

// For red, green, blue and alpha, each a valid ChannelMix::From.
std::array<int, 4> Decode(const ChannelMix& mix);

// A colour that a filter writes, as it is to be stored.
ColorU8 StoredColor(ColorCode color, int alpha, bool premultiplied);

}  // namespace varur::filter
