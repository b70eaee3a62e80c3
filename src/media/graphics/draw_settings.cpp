#include "media/graphics/draw_settings.h"

#include <algorithm>
#include <span>

#include "media/graphics/backend.h"
#include "media/window/message_pump.h"

namespace varur {

constinit DrawState detail::drawState;

namespace {

constexpr DrawState& state = GetDrawState();

int ClampToByte(int value) { return std::clamp(value, 0, 255); }

// Stores a setting that the back end must take over before its next draw. False if nothing changed.
template <typename T>
bool Change(T& setting, const T& value) {
  if (setting == value) return false;
  setting = value;
  state.settingsChanged = true;
  return true;
}

// The same for a setting that must not reach back to what is already queued.
template <typename T>
bool FlushAndChange(T& setting, const T& value) {
  if (setting != value) FlushDrawBatch();
  return Change(setting, value);
}

}  // namespace

// A parameter out of range is stored clamped, so asking for it again goes through the whole change again.
void SetBlendModeAndParam(BlendMode mode, int param) {
  if (state.blend == Blend{mode, param}) return;
  param = ClampToByte(param);
  WaitWhileInactive();
  // The parameter, like the bright colour, travels in the vertices and needs no change of the device's state.
  Change(state.blend.mode, mode);
  state.blend.param = param;
  state.software.blendMode = mode;
  state.software.blendParam = param;
  if (state.backend) state.backend->UpdateDrawColor();
}

Blend GetBlendModeAndParam() { return state.blend; }

void SetBrightnessColor(int red, int green, int blue) {
  const std::uint32_t bright = MakeColorU8(ClampToByte(red), ClampToByte(green), ClampToByte(blue), 0).Argb();
  if (bright == state.bright) return;
  state.bright = state.software.bright = bright;
  if (state.backend) state.backend->UpdateDrawColor();
}

Rgba GetBrightnessColor() { return RgbaFromArgb(state.bright); }

void SetDrawInterpolationMode(Interpolation mode) {
  if (Change(state.interpolation, mode) && state.backend) state.backend->ApplyInterpolation();
}

Interpolation GetDrawInterpolationMode() { return state.interpolation; }

int SelectBlendGraph(int graph, int border, int borderRange) {
  return SelectBlendGraphWithParams(
      graph, {.kind = BlendGraphParams::Kind::kWipe, .border = border, .borderRange = borderRange});
}

int SelectBlendGraphWithParams(int graph, BlendGraphParams params) {
  if (params.kind < BlendGraphParams::Kind::kRatio || params.kind > BlendGraphParams::Kind::kPlain) return -1;
  const GraphRecord* const record = graph > 0 ? LookupGraphRecord(graph) : nullptr;
  if (graph > 0 && !record) return -1;
  WaitWhileInactive();

  state.blendGraph = record ? graph : -1;
  if (record) {
    // Only a wipe has a border; the others keep the last one, which DrawGraphThroughBlendGraph comes back to.
    const bool wipe = params.kind == BlendGraphParams::Kind::kWipe;
    const BlendGraphParams& border = wipe ? params : state.blendGraphParams;
    state.blendGraphParams = {params.kind, ClampToByte(params.ratio), ClampToByte(border.border),
                              ClampToByte(border.borderRange)};
    if (wipe && !state.backend) {
      state.software.SetBlendImageParam(state.blendGraphParams.border, state.blendGraphParams.borderRange);
    }
  }
  return state.backend ? state.backend->SetBlendGraph(record) : 0;
}

void SetDrawColorOffsetRGB(int red, int green, int blue) {
  const Rgba offset{red, green, blue};
  if (offset == state.colorOffset) return;
  state.colorOffset = offset;
  if (state.backend) state.backend->ApplyColorOffset();
}

Rgba GetDrawColorOffsetRGB() { return state.colorOffset; }

void SetAlphaTestMode(AlphaTest test) {
  WaitWhileInactive();
  test.reference = ClampToByte(test.reference);
  if (Change(state.alphaTest, test) && state.backend) state.backend->UpdateDrawColor();
}

void SetFogEnableFlag(bool enabled) {
  if (FlushAndChange(state.fog.enabled, enabled)) ApplyFogEnableToDevice();
}

void ApplyFogEnableToDevice() {
  if (state.backend) state.backend->ApplyFog();
}

void SetZBufferEnable3D(bool enabled) { FlushAndChange(state.depth3D.test, enabled); }

void SetTextureAddressModes(TextureAddress u, TextureAddress v, int sampler) {
  if (sampler < kAllSamplers || sampler >= kSamplerCount) return;
  const std::span<SamplerAddress> all = state.samplers;
  bool changed = false;
  for (SamplerAddress& address : sampler == kAllSamplers ? all : all.subspan(sampler, 1)) {
    changed |= FlushAndChange(address.u, u);
    changed |= FlushAndChange(address.v, v);
  }
  if (changed && state.backend) state.backend->ApplyTextureAddress(sampler);
}

void FlushDrawBatch() {
  if (state.backend) state.backend->FlushVertexBatch();
  FlushPendingModelDraw();
}

}  // namespace varur
