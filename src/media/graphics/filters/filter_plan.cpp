/*
 * Turns the arguments of a filter or blend into a FilterPlan: shader names, their constants, and
 * the rectangles read and written. PlanFilterPasses picks a Plan overload by the filter's type, or
 * ChannelMixPass or BlendPass for a blend; Passes builds the plan where the result is as large as
 * the rectangle. Planning draws nothing, yet it depends on more than the arguments: Ssao reads the
 * current projection, several plans query graph sizes, and Level may create and fill the shared
 * curve graph. Shaders are found by name, and constants go over by position, so neither may change
 * here alone.
 */
#include "media/graphics/filters/filter_plan.h"

#include <algorithm>
#include <array>
#include <utility>

#include "media/graphics/draw_state.h"
#include "media/graphics/filters/level_curve.h"
#include "media/graphics/filters/parameters.h"
#include "media/graphics/filters/pixel_math.h"
#include "media/graphics/graph.h"
#include "media/graphics/graph_record.h"
#include "media/graphics/system.h"
#include "media/text/format.h"

namespace varur::filter {
namespace {

using Info = GraphFilterInfo;
using Constants = std::vector<Vector4F>;

// Not clamped, because BrightnessScale passes a difference that is negative when its limits are
// reversed.
float Unit(int level) { return static_cast<float>(level) / 255; }
Vector4F Register(ColorF color) { return {color.red, color.green, color.blue, color.alpha}; }
Vector4F Register(ColorU8 color) { return {Unit(color.red), Unit(color.green), Unit(color.blue), Unit(color.alpha)}; }

// Picks one of four channels in a dot product, and none for any other number.
Vector4F Selector(int channel) {
  const auto is = [channel](int other) { return channel == other ? 1.0f : 0.0f; };
  return {is(0), is(1), is(2), is(3)};
}

std::string Variant(const std::string& shader, bool premultiplied) { return premultiplied ? shader + "_PMA" : shader; }

// For filters that keep the size: the result covers a rectangle as large as the one read, with its
// corner at `info.to`.
FilterPlan Passes(const Info& info, std::vector<PlannedPass> passes) {
  return {.passes = std::move(passes), .read = info.rect, .written = Rect::At(info.to, info.rect.Extent())};
}

FilterPlan OnePass(const Info& info, std::string shader, Constants constants = {}) {
  return Passes(info, {{std::move(shader), std::move(constants)}});
}

FilterPlan Plan(const Info& info, const Mono& mono) { return OnePass(info, "Mono", {Register(Decode(mono))}); }

// A two-dimensional blur done as two one-dimensional ones with the same weights, first along x and
// then along y over the first result. The shader's name counts pixels, two for each weight, so 4
// weights ask for Gauss_08Pixel_PS.
FilterPlan Plan(const Info& info, const Gauss& gauss) {
  const GaussKernel kernel = Decode(gauss);
  const auto along = [&](Vector4F direction) {
    PlannedPass pass{.shader = Format("Gauss_%02dPixel_PS", 2 * kernel.count),
                     .constants = {direction},
                     .linear = true,
                     .readsAround = direction.x != 0};
    // Four weights fill one register. The count is 4, 8 or 16, so `k + 3` stays inside the array.
    for (int k = 0; k < kernel.count; k += 4) {
      pass.constants.push_back(
          {kernel.weights[k], kernel.weights[k + 1], kernel.weights[k + 2], kernel.weights[k + 3]});
    }
    return pass;
  };
  return Passes(info, {along({1, 0}), along({0, 1})});
}

// The result's size is rounded down and the rectangle read is trimmed to match, so that every
// result pixel has a full block: 103 x 50 at factor 4 reads 100 x 48 and writes 25 x 12. Within
// one graph the smaller result would leave old pixels around it, hence the clearing.
FilterPlan Plan(const Info& info, const DownScale& downScale) {
  const int factor = Decode(downScale);
  const Size result{info.rect.Width() / factor, info.rect.Height() / factor};
  return {.passes = {{.shader = Format("DownScaleX%d", factor), .linear = true}},
          .read = Rect::At(info.rect.Origin(), {result.width * factor, result.height * factor}),
          .written = Rect::At(info.to, result),
          .clearsSource = info.source == info.destination};
}

FilterPlan Plan(const Info& info, const BrightClip& clip) {
  const bool less = clip.compare == BrightClip::Compare::kLess;
  const float keptSide = less ? 1 : -1;
  const std::string shader = Format("BrightClip%s%s", clip.fill ? "Fill" : "", less ? "Less" : "Greater");
  FilterPlan plan =
      OnePass(info, Variant(shader, clip.premultiplied),
              {{Decode(clip), keptSide}, Register(StoredColor(clip.fillColor, clip.fillAlpha, clip.premultiplied))});
  // Without a fill colour the clipped pixels must show the destination, so the pass chain copies
  // that into a work texture before drawing over it.
  plan.leavesGaps = !clip.fill;
  return plan;
}

FilterPlan Plan(const Info& info, const BrightnessScale& scale) {
  const auto [lower, upper] = Decode(scale);
  // Decode keeps the two limits apart, so the division is never by zero. Limits 55 and 106 give 1
  // / 0.2, a stretch of 5; reversed, they give -5.
  return OnePass(info, Variant("BrightnessScale", scale.premultiplied), {{Unit(lower), 1 / Unit(upper - lower)}});
}

FilterPlan Plan(const Info& info, const Hsb& hsb) {
  const HsbChange change = Decode(hsb);
  // The last constant tells whether the pixel's own hue counts: 0 for kind 1, where the new hue
  // replaces it, and 1 where it is added to. The saturation becomes a factor from 0 to 6.
  return OnePass(info, Variant("Hsb", hsb.premultiplied),
                 {{change.sextants, 1 + change.saturation, change.brightness, hsb.kind == 1 ? 0.0f : 1.0f}});
}

FilterPlan Plan(const Info& info, const Invert& invert) {
  return OnePass(info, Variant("Invert", invert.premultiplied));
}

FilterPlan Plan(const Info& info, const Level& level) {
  const LevelRanges ranges = Decode(level);
  // A range without width is a threshold, which the shader knows by a zero.
  const float stretch = ranges.max > ranges.min ? 1 / (ranges.max - ranges.min) : 0;
  // If the curve graph cannot be made, `second` holds -1 rather than nothing, so the pass chain
  // still checks it as a graph instead of drawing without a curve.
  return Passes(info, {{.shader = Variant("Level", level.premultiplied),
                        .constants = {{ranges.min, stretch, ranges.afterMin, ranges.afterMax}},
                        .linear = true,
                        .second = AcquireLevelCurveGraph(ranges)}});
}

FilterPlan Plan(const Info& info, const TwoColor& twoColor) {
  return OnePass(info, Variant("TwoColor", twoColor.premultiplied),
                 {{Unit(twoColor.threshold)},
                  Register(StoredColor(twoColor.lowColor, twoColor.lowAlpha, twoColor.premultiplied)),
                  Register(StoredColor(twoColor.highColor, twoColor.highAlpha, twoColor.premultiplied))});
}

FilterPlan Plan(const Info& info, const GradientMap& map) {
  // The first entry and the step from one level to the next: reversed, level 0 lands on 255 and
  // level 255 on 0.
  const Vector4F firstAndStep = map.reverse ? Vector4F{255, -1} : Vector4F{0, 1};
  return Passes(info, {{.shader = Variant(map.reverse ? "GradientMapRev" : "GradientMap", map.premultiplied),
                        .constants = {firstAndStep},
                        .second = map.gradientGraph}});
}

FilterPlan Plan(const Info& info, const Replacement& replacement) {
  // `target` goes over as given; only the colour to be written is brought into its stored form.
  return OnePass(info, Variant("Replacement", replacement.premultiplied),
                 {Register(replacement.target), Register(Stored(replacement.replacement, replacement.premultiplied))});
}

FilterPlan Plan(const Info& info, PremultipliedAlpha) { return OnePass(info, "PremultipliedAlpha"); }
FilterPlan Plan(const Info& info, InterpolatedAlpha) { return OnePass(info, "InterpolatedAlpha"); }

// A plane's first byte is its red in a texture of separate channels, and its blue in one of colours.
Vector4F FirstByte(int graph) {
  // A channel count of 0 marks a texture of colours here. A graph without a record is treated like
  // one of separate channels.
  const GraphRecord* const record = LookupGraphRecord(graph);
  return Selector(record && record->image->desc.channelCount == 0 ? 2 : 0);
}

// Half the width, rounded down.
float HalfWidth(int graph) {
  // The size is used unchecked, so the handle must be valid; for the chroma graph ChromaBlock has
  // made sure of it.
  const int half = QueryGraphDimensions(graph)->width / 2;
  return static_cast<float>(half);
}

std::optional<FilterPlan> Plan(const Info& info, const YuvToRgb& yuv) {
  const std::string suffix = yuv.alphaInRightHalf ? "_RRA" : "";
  // Offset, luma scale and chroma scale. Limited range runs from 16 to 235 in luma, and (235 - 16)
  // * 1.164 is about 255; chroma is widened by about 1.138.
  const Vector4F range = yuv.limitedRange ? Vector4F{16.0f / 255, 1.164f, 1.596f / 1.402f} : Vector4F{0, 1, 1};
  // A negative handle means that the source holds chroma as well. Any other handle has to pass
  // ChromaBlock, and one that does not fit ends the planning.
  if (yuv.chromaGraph < 0) return OnePass(info, "Y2uv2ToRgb" + suffix, {range, {HalfWidth(info.source)}});

  const std::optional<Size> block = ChromaBlock(info.source, yuv);
  if (!block) return std::nullopt;
  const RectF luma = ToFloat(info.rect);
  // Divided as floats, since an odd luma edge falls inside a chroma pixel: with two luma pixels to
  // a block, a left edge of 3 becomes 1.5.
  const auto [across, down] = ToFloat(*block);
  return Passes(info,
                {{.shader = "Y2uv1ToRgb" + suffix,
                  .constants = {range,
                                {HalfWidth(info.source), HalfWidth(yuv.chromaGraph)},
                                FirstByte(info.source),
                                FirstByte(yuv.chromaGraph)},
                  .second = yuv.chromaGraph,
                  .secondRect = RectF{luma.left / across, luma.top / down, luma.right / across, luma.bottom / down}}});
}

// All of the source goes to the destination's corner, whatever the rectangle and the position.
FilterPlan Resize(const Info& info, std::string shader, Size result) {
  return {.passes = {{std::move(shader)}},
          .read = Rect::At({}, *QueryGraphDimensions(info.source)),
          .written = Rect::At({}, result)};
}

FilterPlan Plan(const Info& info, const Bicubic& bicubic) { return Resize(info, "Bicubic", bicubic.result); }
FilterPlan Plan(const Info& info, const Lanczos3& lanczos) { return Resize(info, "Lanczos3", lanczos.result); }

// Adds four registers, each a column of `matrix`, because the rows of the transposed matrix are
// the columns of the given one.
void AppendColumns(Constants& constants, const MatrixF& matrix) {
  for (const auto& column : TransposeMatrix(matrix).m)
    constants.push_back({column[0], column[1], column[2], column[3]});
}

std::optional<FilterPlan> Plan(const Info& info, const Ssao& ssao) {
  constexpr float kBlurDepthTolerance = 0.1f;
  const MatrixF& projection = GetDrawState().transforms.projection.single;
  const std::optional<MatrixF> inverse = InvertMatrix(projection);
  // The shaders need the way back from the screen too, so a projection that cannot be inverted
  // leaves nothing to plan.
  if (!inverse) return std::nullopt;

  // With two matrices this makes nine constants. The pass chain puts four of its own in front,
  // which gives 13 of the 16 that FilterPass allows.
  Constants occlusion{{ssao.radius, ssao.minDistance, ssao.maxDistance, ssao.strength}};
  AppendColumns(occlusion, *inverse);
  AppendColumns(occlusion, projection);
  Constants blur{{kBlurDepthTolerance}};
  AppendColumns(blur, *inverse);
  // Alpha 0 is only a filler that the ratio replaces. The colour must not be premultiplied with
  // it, or it would turn black.
  Vector4F tint = Register(StoredColor(ssao.tint, 0, false));
  tint.w = ssao.tintRatio;
  // Every pass reads `inputGraph` beside its source, the first two as depth and the last as a
  // picture. The source of the mix is the blurred occlusion.
  return Passes(
      info,
      {{.shader = "SSAO", .constants = occlusion, .second = ssao.inputGraph, .secondIsDepth = true, .noise = true},
       {.shader = "SSAO_Blur", .constants = blur, .second = ssao.inputGraph, .secondIsDepth = true},
       {.shader = "SSAO_MIX", .constants = {tint}, .second = ssao.inputGraph}});
}

FilterPlan Plan(const Info& info, const FloatColorScale& scale) {
  return OnePass(info, "FloatColorScale", {Register(scale.scale), Register(scale.preAdd)});
}

PlannedPass ChannelMixPass(const ChannelMix& mix, bool premultiplied) {
  PlannedPass pass{Variant("RGBAMix_Base", premultiplied)};
  for (const int from : Decode(mix)) {
    // Two registers for each result channel, one choosing from the source and one from the blend
    // graph, of which just one is not all zero. For kBlendGreen the first is zero and the second
    // is 0, 1, 0, 0.
    pass.constants.insert(pass.constants.end(), {Selector(from), Selector(from - ChannelMix::kBlendRed)});
  }
  return pass;
}

PlannedPass BlendPass(const GraphBlend& blend) {
  // Indexed by the value of `blend.type`, so the order must follow GraphBlendType and a new type
  // needs its name here. The empty entry only keeps the later ones in place.
  constexpr const char* kNames[] = {
      "Normal",    "",          "Multiple",       "Difference",  "Add",           "Screen",
      "Overlay",   "Dodge",     "Burn",           "Darken",      "Lighten",       "SoftLight",
      "HardLight", "Exclusion", "Normal_AlphaCh", "Add_AlphaCh", "Multiple_AOnly"};
  return {Variant(Format("BasBF_%s", kNames[std::to_underlying(blend.type)]), blend.premultiplied),
          {{BlendRatio(blend)}}};
}

// The mix as read with the two graphs swapped, when the device reads them so.
std::optional<ChannelMix> Swapped(const ChannelMix& mix) {
  using enum ChannelMix::From;
  const std::array all{mix.red, mix.green, mix.blue, mix.alpha};
  const auto allWithin = [&](int first, int last) {
    return std::ranges::all_of(all, [&](int from) { return from >= first && from <= last; });
  };
  // Numbers past the two graphs' channels, up to 15, ask for a mix that reads the graphs as they are.
  constexpr int kFirstOther = kBlendAlpha + 1;
  constexpr int kLastOther = 15;
  if (std::ranges::any_of(all, [](int from) { return from >= kFirstOther && from <= kLastOther; })) return std::nullopt;

  constexpr int kToBlend = kBlendRed - kSourceRed;
  // With all four channels from the blend graph, each becomes the same channel of the source:
  // kBlendGreen turns into kSourceGreen.
  if (allWithin(kBlendRed, kBlendAlpha)) {
    return ChannelMix{mix.red - kToBlend, mix.green - kToBlend, mix.blue - kToBlend, mix.alpha - kToBlend};
  }
  const bool grey = mix.red == mix.green && mix.green == mix.blue;
  // Stops before kBlendAlpha: a grey made from the blend graph's alpha is not swapped unless the
  // alpha comes from there too.
  const bool greyFromBlend = grey && mix.red >= kBlendRed && mix.red < kBlendAlpha;
  const bool colourFromBlend = mix.red == kBlendRed && mix.green == kBlendGreen && mix.blue == kBlendBlue;
  if (allWithin(kSourceRed, kSourceAlpha) || !(greyFromBlend || colourFromBlend)) return std::nullopt;
  // Colour moves down to the new source and alpha up to the new blend graph: kBlendRed,
  // kBlendGreen, kBlendBlue, kSourceAlpha become kSourceRed, kSourceGreen, kSourceBlue,
  // kBlendAlpha.
  return ChannelMix{mix.red - kToBlend, mix.green - kToBlend, mix.blue - kToBlend, mix.alpha + kToBlend};
}

}  // namespace

// Only the two handles and the channel numbers change; rectangle, position, start and end stay as
// they are. PlanFilterPasses does not swap by itself, so this has to come before it.
std::pair<GraphFilterInfo, GraphBlend> AsTheDeviceRunsIt(const GraphFilterInfo& info, const GraphBlend& blend) {
  const std::optional<ChannelMix> swapped =
      blend.type == GraphBlendType::kChannelMix ? Swapped(blend.channels) : std::nullopt;
  if (!swapped) return {info, blend};
  GraphFilterInfo turned = info;
  GraphBlend other = blend;
  turned.source = blend.graph;
  other.graph = info.source;
  other.channels = *swapped;
  return {turned, other};
}

std::optional<FilterPlan> PlanFilterPasses(const GraphFilterInfo& info, const GraphFilter& filter) {
  // Some overloads return a plan and others an optional one. Wrapping an optional this way copies
  // it instead of nesting it, so all branches have the one type that std::visit demands.
  return std::visit([&](const auto& arguments) { return std::optional(Plan(info, arguments)); }, filter);
}

std::optional<FilterPlan> PlanFilterPasses(const GraphFilterInfo& info, const GraphBlend& blend) {
  PlannedPass pass = blend.type == GraphBlendType::kChannelMix ? ChannelMixPass(blend.channels, blend.premultiplied)
                                                               : BlendPass(blend);
  // Direct3D 9 mixes channels from the nearest texels, where a stretched blend graph shows.
  pass.linear = blend.type != GraphBlendType::kChannelMix || GetGraphicsApi() != GraphicsApi::kDirect3D9;
  pass.second = blend.graph;
  if (blend.start) {
    // Without an end the part is as large as the rectangle, so nothing is stretched: start 10, 20
    // with 64 x 32 ends at 74, 52. Without a start the end is ignored and the whole graph is used.
    const Point end = blend.end.value_or(*blend.start + Point{info.rect.Width(), info.rect.Height()});
    pass.secondRect = ToFloat(Rect{blend.start->x, blend.start->y, end.x, end.y});
  }
  return Passes(info, {std::move(pass)});
}

}  // namespace varur::filter
