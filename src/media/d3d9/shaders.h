// The back end's own shaders: the pixel shaders of 2D drawing, and the vertex and pixel shaders of models.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "media/d3d9/device.h"
#include "media/graphics/draw_setup.h"

namespace varur::d3d9 {

class Shaders {
 public:
  // If any is refused, the device draws without shaders for the rest of its life.
  void Create(const Device& device);

  bool InUse() const { return model_ != ShaderModel::kNone; }
  ShaderModel Model() const { return model_; }

  // Null where the texture stages must do the work.
  IDirect3DPixelShader9* For(const DrawSetup& setup) const;
  IDirect3DPixelShader9* Mask() const { return InUse() ? mask_.Get() : nullptr; }

  // Empty if it needs a higher model.
  std::span<const std::uint32_t> FilterCode(std::string_view name) const;

  // Made when first asked for, and asked for again at every call while the device refuses the program; null without
  // shaders, or while it is refused.
  IDirect3DVertexShader9* ModelVertex(const Device& device, int group, bool outline);
  // 0 for the plain kinds and outlines, 1 toon, 2 shaded toon, 3 the kinds with programs of their own.
  IDirect3DPixelShader9* ModelPixel(const Device& device, int kind);
  // The pair that lights each pixel, as the per-pixel-lighting numbers VL (with the list's group) and PL choose it:
  // the vertex shader by the group and the normal map, the pixel shader by the toon digits. What else the numbers say
  // reaches the programs as constants. Null below shader model 3.
  IDirect3DVertexShader9* ModelLitVertex(const Device& device, int perPixelVertex);
  IDirect3DPixelShader9* ModelLitPixel(const Device& device, int perPixelPixel);
  IDirect3DPixelShader9* ShadowMapPixel(const Device& device);

 private:
  using ByRule = std::array<ComPtr<IDirect3DPixelShader9>, kColorRuleCount>;

  bool CreateAll(const Device& device);

  ShaderModel model_ = ShaderModel::kNone;
  ByRule untextured_;
  ByRule textured_;
  ByRule opaque_;
  ComPtr<IDirect3DPixelShader9> mask_;
  // By bone group, and for the outline pass; null until made.
  std::array<std::array<ComPtr<IDirect3DVertexShader9>, 2>, 3> modelVertex_;
  std::array<ComPtr<IDirect3DPixelShader9>, 4> modelPixel_;
  std::array<std::array<ComPtr<IDirect3DVertexShader9>, 2>, 3> modelLitVertex_;
  std::array<ComPtr<IDirect3DPixelShader9>, 3> modelLitPixel_;
  ComPtr<IDirect3DPixelShader9> shadowMapPixel_;
};

// The code of the model's vertex shader of a bone group, for the normal pass or the outline, and of its pixel shader
// for a way to colour (as ModelPixel numbers them).
std::span<const std::uint32_t> ModelVertexCode(int group, bool outline);
std::span<const std::uint32_t> ModelPixelCode(int kind);

// The device is given no size with a shader, and reads on until it meets the end token.
bool EndsWithinItsBytes(std::span<const std::byte> code);

}  // namespace varur::d3d9
