/*
 * Decides how a device is to draw one run of 2D vertices, from the draw settings and what the draw
 * itself asks for. ChooseDrawSetup keeps a fixed order: first the source of the pixels, then the
 * blend mode, which depends on that source, then the mode's row in the blend table, and last the
 * weight and the alpha test. It only reads the DrawState and returns its choices as a value.
 */
#include "media/graphics/draw_setup.h"

namespace varur {
namespace {

constexpr AlphaThreshold kNotClear{Comparison::kGreater, 0};
// The comparison is strict: alpha 16 is dropped and 17 is drawn.
constexpr AlphaThreshold kNotKeyed{Comparison::kGreater, 16};

PixelSource ChooseSource(const DrawState& state, const DrawRequest& request) {
  if (!request.texture) return PixelSource::kVertex;
  if (!request.blendTexture) return PixelSource::kTexture;
  switch (state.blendGraphParams.kind) {
    case BlendGraphParams::Kind::kRatio: return PixelSource::kRatio;
    case BlendGraphParams::Kind::kWipe: return PixelSource::kWipe;
    case BlendGraphParams::Kind::kPlain: break;
  }
  return PixelSource::kPlainBlend;
}

// Drawing without a blend mode still honours a texture's own alpha.
BlendMode ChooseMode(const DrawState& state, PixelSource source, TextureAlpha alpha) {
  const BlendMode mode = state.blend.mode;
  // Swapped before the blend table is consulted, so that the rule and the equation both come from
  // the row of kReverseSubtract.
  if (mode == BlendMode::kSubtract && state.device.subtractBlend) return BlendMode::kReverseSubtract;
  if (mode != BlendMode::kNone) return mode;
  // A transparent colour needs blending once a blend graph weights it; a wipe blends whatever the
  // texture's alpha.
  const bool weighted = source != PixelSource::kTexture && alpha == TextureAlpha::kTested;
  if (source == PixelSource::kWipe || alpha == TextureAlpha::kBlended || weighted) return BlendMode::kAlpha;
  return state.targetHasAlpha ? BlendMode::kReplace : BlendMode::kNone;
}

std::optional<AlphaThreshold> DefaultAlphaTest(const DrawState& state, PixelSource source, TextureAlpha alpha,
                                               BlendMode mode) {
  const auto notClearIf = [](bool condition) { return condition ? std::optional(kNotClear) : std::nullopt; };
  const BlendRow& row = BlendRowFor(mode);
  // Unless the device goes by the codes, the mode counts as one that blends whatever equation they give it.
  const bool custom = mode == BlendMode::kCustom;
  const bool blends =
      custom ? !state.device.customModeBlendsByItsCodes || state.freeBlend.enabled != 0 : row.equation.enabled;
  switch (source) {
    case PixelSource::kTexture:
      // A transparent colour is tested even when nothing blends, since no blending would then hide
      // the keyed texels.
      return alpha == TextureAlpha::kTested ? kNotKeyed : notClearIf(blends && row.skipsClearTexels);
    case PixelSource::kRatio: return notClearIf(blends || alpha != TextureAlpha::kIgnored);
    case PixelSource::kPlainBlend: return notClearIf(blends);
    default: return std::nullopt;
  }
}

// The edge travels its own width and the whole range of the pattern, so that it starts and ends out of sight.
BlendWeight SoftEdge(int border, int range) {
  const int gain = range <= 64 ? 4 : range <= 128 ? 2 : 1;
  const int pattern = 256 * gain;
  const int travel = pattern + 256;
  // `left` falls from `travel` to 0 as the border rises. For range 64 and border 128, travel is
  // 1280 and left is 638, so the offset is 638 * 255 / 1024 - 255 = -97: alpha up to 97 weighs
  // nothing, and from about 161 on it weighs in full.
  const int left = travel - border * travel / 255;
  if (left < pattern) return {gain, left * 255 / pattern - 255};
  // From here the offset is 0 or more. At border 0 and gain 4 it reaches 256 * 64 / 256 = 64, and
  // 64 / 255 * 4 gives even alpha 0 its full weight.
  const int edgeWidth = gain == 1 ? 255 : 256 / gain;
  return {gain, (left - pattern) * edgeWidth / 256};
}

void SetUpWipe(DrawSetup& setup, const BlendGraphParams& params) {
  setup.hidden = params.border == 255;
  if (params.borderRange > 1) {
    setup.weight = SoftEdge(params.border, params.borderRange);
    return;
  }
  // A hard edge is left to the alpha test alone. The test lets alpha equal to the border pass, so
  // at border 0 a reference of 1 is needed to keep clear pixels out.
  const bool keepClearOut = params.border == 0 && setup.request.alpha != TextureAlpha::kIgnored;
  setup.alphaTest = {Comparison::kGreaterEqual, keepClearOut ? 1 : params.border};
  setup.blend = {};
}

}  // namespace

DrawSetup ChooseDrawSetup(const DrawState& state, const DrawRequest& request) {
  const PixelSource source = ChooseSource(state, request);
  const BlendMode mode = ChooseMode(state, source, request.alpha);
  const BlendRow& row = BlendRowFor(mode);
  DrawSetup setup{
      .request = request,
      .source = source,
      .mode = mode,
      .rule = row.rule,
      .blend = ChooseBlendEquation(mode, state.freeBlend, state.keepTargetAlpha),
      .opaqueTexture = request.alpha == TextureAlpha::kIgnored && (!state.depth2D.test || request.blendTexture),
      .interpolation = state.interpolation,
      .maxAnisotropy = state.maxAnisotropy,
      .colorOffset = state.colorOffset};

  // The gain stays 1, so a ratio of 51 weighs 51 / 255 = 0.2.
  if (source == PixelSource::kRatio) setup.weight.offset = state.blendGraphParams.ratio;
  const bool wipe = source == PixelSource::kWipe;
  if (wipe) SetUpWipe(setup, state.blendGraphParams);
  // Must follow SetUpWipe, because a test that the program chose may replace the wipe's threshold.
  // Where the device does not allow that, the wipe keeps its own, which for a soft edge is none.
  if (state.alphaTest.custom && (!wipe || state.device.chosenAlphaTestCoversWipes)) {
    setup.alphaTest = {state.alphaTest.comparison, state.alphaTest.reference};
  } else if (!wipe) {
    setup.alphaTest = DefaultAlphaTest(state, source, request.alpha, mode);
  }
  return setup;
}

DrawSetup ChooseCurrentDrawSetup(const DrawRequest& request) { return ChooseDrawSetup(GetDrawState(), request); }

}  // namespace varur
