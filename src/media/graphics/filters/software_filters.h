// The filters and blends as the processor computes them. Each call returns 0, or -1 with the destination untouched.
#pragma once

#include "media/graphics/filters/filter_info.h"
#include "media/graphics/graph_blend.h"
#include "media/graphics/graph_filter.h"

namespace varur::filter {

// color_filters.cpp
int Apply(const GraphFilterInfo& info, const Mono& mono);
int Apply(const GraphFilterInfo& info, const BrightClip& clip);
int Apply(const GraphFilterInfo& info, const Invert& invert);
int Apply(const GraphFilterInfo& info, const Level& level);
int Apply(const GraphFilterInfo& info, const TwoColor& twoColor);
int Apply(const GraphFilterInfo& info, const GradientMap& map);
int Apply(const GraphFilterInfo& info, const Replacement& replacement);
int Apply(const GraphFilterInfo& info, PremultipliedAlpha);
int Apply(const GraphFilterInfo& info, InterpolatedAlpha);
int Apply(const GraphFilterInfo& info, const YuvToRgb& yuv);

// hue_filters.cpp
int Apply(const GraphFilterInfo& info, const Hsb& hsb);
int Apply(const GraphFilterInfo& info, const BrightnessScale& scale);

// averaging_filters.cpp
int Apply(const GraphFilterInfo& info, const Gauss& gauss);
int Apply(const GraphFilterInfo& info, const DownScale& downScale);

// Only a device has these.
inline int Apply(const GraphFilterInfo&, const Bicubic&) { return 0; }
// Visiting needs an overload for each alternative of the filter variant, so these exist even
// though they leave the destination alone and answer 0.
inline int Apply(const GraphFilterInfo&, const Lanczos3&) { return 0; }
inline int Apply(const GraphFilterInfo&, const Ssao&) { return 0; }
inline int Apply(const GraphFilterInfo&, const FloatColorScale&) { return 0; }

// The alternative held in the variant picks the Apply overload by its type. A new kind of filter
// therefore needs its own Apply above, or this no longer compiles.
inline int RunInSoftware(const GraphFilterInfo& info, const GraphFilter& filter) {
  return std::visit([&](const auto& arguments) { return Apply(info, arguments); }, filter);
}
// A blend is one struct with a type field, so the choice is made at run time inside and not
// through Apply. Both graphs are read at `info.rect`, and -1 comes back if either cannot be read.
int RunInSoftware(const GraphFilterInfo& info, const GraphBlend& blend);

}  // namespace varur::filter
