// Turns the draw settings into the choices that a device needs for one run of 2D vertices.
#pragma once

#include <cstdint>
#include <optional>

#include "media/graphics/blend_table.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/graph_record.h"

namespace varur {

// What a draw makes of its texture's alpha.
enum class TextureAlpha : std::uint8_t {
  kIgnored,
  kBlended,
  kTested,  // a transparent colour: a texel is drawn whole or not at all
};

// `texelExact` says that texels land on whole pixels, so that filtering cannot soften a transparent colour's edge.
inline TextureAlpha ChooseTextureAlpha(const DrawState& state, const TextureFormatDesc& format, bool transparent,
                                       bool texelExact) {
  if (!transparent || (!format.alpha && !format.alphaTest)) return TextureAlpha::kIgnored;
  const bool blends = state.blend.mode != BlendMode::kNone && state.blend.mode != BlendMode::kKeepTarget;
  const bool softened = !texelExact && state.interpolation == Interpolation::kBilinear;
  return format.alpha || blends || softened ? TextureAlpha::kBlended : TextureAlpha::kTested;
}

// What one draw adds to the draw settings.
struct DrawRequest {
  DeviceObject* texture = nullptr;
  DeviceObject* blendTexture = nullptr;  // only with a texture
  TextureAlpha alpha = TextureAlpha::kIgnored;
  bool callersVertices = false;  // the DrawState's cull and address modes apply; otherwise none, and clamp

  friend constexpr bool operator==(const DrawRequest&, const DrawRequest&) = default;
};

// Where a pixel's colour comes from; shaders/draw_2d.hlsl goes by the same numbers.
enum class PixelSource : std::uint8_t {
  kVertex,
  kTexture,
  kRatio,  // the last three have a blend texture; see BlendGraphParams::Kind
  kWipe,
  kPlainBlend,
};
inline constexpr int kPixelSourceCount = 5;

struct AlphaThreshold {
  Comparison comparison = Comparison::kGreater;
  int reference = 0;  // 0 to 255

  friend constexpr bool operator==(AlphaThreshold, AlphaThreshold) = default;
};

// The weight that a blend texture gives: for a ratio it is offset / 255, for a wipe (its alpha + offset / 255) * gain.
struct BlendWeight {
  int gain = 1;
  int offset = 0;

  friend constexpr bool operator==(BlendWeight, BlendWeight) = default;
};

// Draws with equal setups can share one call of the device.
struct DrawSetup {
  DrawRequest request;
  PixelSource source = PixelSource::kVertex;
  BlendMode mode = BlendMode::kNone;  // whose row gave `rule` and `blend`
  ColorRule rule = ColorRule::kPlain;
  BlendEquation blend;
  bool opaqueTexture = false;  // its alpha counts as 1
  std::optional<AlphaThreshold> alphaTest;
  BlendWeight weight;
  bool hidden = false;  // a finished wipe lets nothing through
  Interpolation interpolation = Interpolation::kNearest;
  int maxAnisotropy = 1;
  Rgba colorOffset;

  friend constexpr bool operator==(const DrawSetup&, const DrawSetup&) = default;
};

DrawSetup ChooseDrawSetup(const DrawState& state, const DrawRequest& request);
// Under the current draw settings; for the Windows folders, where a system header renames the other one's type.
DrawSetup ChooseCurrentDrawSetup(const DrawRequest& request);

}  // namespace varur
