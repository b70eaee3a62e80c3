/*
 * Writes each part of the 3D scene twice, as fixed-function state for the device and as registers
 * in the shader constant set. The constants are only stored here and go to the device when a draw
 * commits them. The view matrix and the material's ambient colour are remembered because the
 * lights' registers are computed from them, so a change of either writes the lights again. The
 * lights, the fog and the shadow maps in use finally yield the numbers by which a model's shaders
 * are found.
 */
#include "media/d3d9/scene_state.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "media/graphics/shading_terms.h"

namespace varur::d3d9 {
namespace {

constexpr int kVertexShaderLights = 4;
constexpr int kPixelShaderLights = 6;
constexpr int kTransformedStages = 4;
// The shaders of this device take e to six decimals.
constexpr float kFogBase = 2.718282f;

Vector4F AsRegister(ColorF color) { return std::bit_cast<Vector4F>(color); }
Vector4F AsRegister(VectorF v, float w) { return {v.x, v.y, v.z, w}; }

// Shares outside 0 to 1 are clamped before they are packed, so that none spills into a
// neighbouring channel; 0.5 becomes 128.
D3DCOLOR Packed(ColorF color) {
  const auto level = [](float share) { return static_cast<int>(std::lround(std::clamp(share, 0.0f, 1.0f) * 255)); };
  return ToDeviceColor({level(color.red), level(color.green), level(color.blue), level(color.alpha)});
}

void SetTransform(const Device& device, D3DTRANSFORMSTATETYPE which, const MatrixF& matrix) {
  const auto converted = std::bit_cast<D3DMATRIX>(matrix);
  device->SetTransform(which, &converted);
}

}  // namespace

SceneState::SceneState(const Device& device, StateCache& cache, ShaderConstantSet& constants)
    : device_(device), cache_(cache), constants_(constants) {
  constants.vertexFloats.Set(vertex_register::kZeroOne, {0, 1, 0, 0});
  constants.pixelFloats.Set(pixel_register::kZeroHalfOneTwo, {0, 0.5f, 1, 2});
}

// Fills four registers from the first one on. The caller transposes, so that each register holds
// what one dot product with a position needs.
void SceneState::WriteMatrix(int first, const MatrixF& transposed) {
  constants_.vertexFloats.SetValues(ConstantLayer::kBase, first, std::bit_cast<std::array<Vector4F, 4>>(transposed));
}

void SceneState::SetWorldMatrix(const MatrixF& matrix) {
  SetTransform(device_, D3DTS_WORLD, matrix);
  WriteMatrix(vertex_register::kWorld, TransposeMatrix(matrix));
}

void SceneState::SetViewMatrix(const MatrixF& matrix) {
  // Has to be stored before the lights are written below, as they are taken into view space with
  // it.
  view_ = matrix;
  SetTransform(device_, D3DTS_VIEW, matrix);
  WriteMatrix(vertex_register::kView, TransposeMatrix(matrix));
  WriteLights();
}

// The remembered view and the lights stay as they were, and so does the device's own view
// transform.
void SceneState::SetShaderViewMatrix(const MatrixF& matrix) {
  WriteMatrix(vertex_register::kView, TransposeMatrix(matrix));
}

void SceneState::SetProjectionMatrix(const MatrixF& matrix) {
  SetTransform(device_, D3DTS_PROJECTION, matrix);
  WriteMatrix(vertex_register::kProjection, TransposeMatrix(matrix));
}

void SceneState::SetTextureTransform(bool enabled, const MatrixF& matrix, int stage) {
  if (stage == kAllSamplers) {
    for (int each = 0; each < kTransformedStages; ++each) SetTextureTransform(enabled, matrix, each);
    return;
  }
  // The cast makes a negative stage a huge number, so this one test turns away both ends of the
  // range.
  if (static_cast<DWORD>(stage) >= device_.Caps().MaxTextureBlendStages) return;
  cache_.SetStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, enabled ? D3DTTFF_COUNT3 : D3DTTFF_DISABLE);
  // Switching a stage off leaves its old matrix in the device, where it has no effect until the
  // stage is enabled again.
  if (enabled) SetTransform(device_, static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + stage), matrix);
}

void SceneState::SetLight(int slot, const LightParams& light) {
  if (slot < 0 || slot >= kLightSlots) return;
  // Kept as given, in world space, so that the registers can be computed anew whenever the view
  // changes.
  lights_[slot].params = light;
  const auto converted = std::bit_cast<D3DLIGHT9>(light);
  device_->SetLight(slot, &converted);
  WriteLight(slot);
}

void SceneState::SetLightEnable(int slot, bool enabled) {
  if (slot < 0 || slot >= kLightSlots) return;
  lights_[slot].enabled = enabled;
  device_->LightEnable(slot, enabled);
  WriteLight(slot);
}

// Vertices that are already in pixels are never lit, so 2D drawing leaves this alone.
void SceneState::SetLightingEnable(bool enabled) {
  lighting_ = enabled;
  cache_.SetRenderState(D3DRS_LIGHTING, enabled);
}

// Unlike the setters, this doesn't ignore a slot out of range: at() throws, though only while
// lighting is on.
LightType SceneState::EnabledLightType(int slot) const {
  return lighting_ && lights_.at(slot).enabled ? lights_[slot].params.type : LightType::kUnset;
}

// How far a light reaches depends on its slot. The first four go to both vertex and pixel
// constants, the next two to the pixel constants alone, and later ones exist only in the
// fixed-function state.
void SceneState::WriteLight(int slot) {
  if (slot >= kPixelShaderLights) return;
  const auto& [light, enabled] = lights_[slot];
  const SpotCone cone = SpotConeOf(light);
  const std::array colors{AsRegister(light.diffuse), AsRegister(light.specular),
                          AsRegister(enabled ? Product(light.ambient, materialAmbient_) : light.ambient)};
  // Seven registers: position, direction, three colours, then the range squared with falloff and
  // attenuation, and last the remaining attenuation with the cone. The w of 1 and 0 marks a point
  // and a direction.
  const std::array block{AsRegister(TransformPoint(light.position, view_), 1),
                         AsRegister(TransformDirection(light.direction, view_), 0),
                         colors[0],
                         colors[1],
                         colors[2],
                         Vector4F{light.range * light.range, light.falloff, light.attenuation[0], light.attenuation[1]},
                         Vector4F{light.attenuation[2], cone.outerCosine, cone.steepness, 0}};
  const std::array<BOOL, 3> switches{enabled, light.type == LightType::kPoint || light.type == LightType::kSpot,
                                     light.type == LightType::kSpot};

  // The size of the values is also the step between slots, so slot 2 begins 14 registers after the
  // first for a block, but 6 after it for the switches or the colours.
  const auto write = [slot](auto& bank, int first, const auto& values) {
    bank.SetValues(ConstantLayer::kBase, first + slot * static_cast<int>(values.size()), values);
  };
  write(constants_.pixelFloats, pixel_register::kLights, block);
  if (slot >= kVertexShaderLights) return;
  write(constants_.vertexFloats, vertex_register::kLights, block);
  write(constants_.vertexBools, vertex_bool::kLights, switches);
  // The colours of the fourth share their registers with the shadow maps, which are written after the lights.
  write(constants_.pixelFloats, pixel_register::kLightColors, colors);
}

void SceneState::WriteLights() {
  for (int slot = 0; slot < kPixelShaderLights; ++slot) WriteLight(slot);
  UpdateShadowMapParams();
}

void SceneState::SetMaterial(const Material& material, ColorF globalAmbient) {
  const auto converted = std::bit_cast<D3DMATERIAL9>(material);
  device_->SetMaterial(&converted);
  cache_.SetRenderState(D3DRS_AMBIENT, Packed(globalAmbient));

  // The part of the ambient light that depends on no single light is summed up in advance. A
  // global 0.5 on a material's 0.4 with an emissive 0.1 gives 0.3.
  const ColorF lit = Product(globalAmbient, material.ambient);
  const ColorF& own = material.emissive;
  const Vector4F ambient{lit.red + own.red, lit.green + own.green, lit.blue + own.blue, lit.alpha + own.alpha};
  const std::array terms{AsRegister(material.diffuse), AsRegister(material.specular),
                         Vector4F{material.power, globalAmbient.red, globalAmbient.green, globalAmbient.blue}};
  constants_.vertexFloats.Set(vertex_register::kAmbient, ambient);
  constants_.pixelFloats.Set(pixel_register::kAmbient, ambient);
  constants_.vertexFloats.SetValues(ConstantLayer::kBase, vertex_register::kMaterial, terms);
  constants_.pixelFloats.SetValues(ConstantLayer::kBase, pixel_register::kMaterial, terms);
  // The registers of enabled lights hold their ambient colour already multiplied by the
  // material's, so they go stale when that changes. The exchange stores the new colour before the
  // lights are written, and an unchanged one costs nothing.
  if (std::exchange(materialAmbient_, material.ambient) != material.ambient) WriteLights();
}

void SceneState::SetVertexColorSources(bool diffuse, bool specular) {
  cache_.SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, diffuse ? D3DMCS_COLOR1 : D3DMCS_MATERIAL);
  cache_.SetRenderState(D3DRS_SPECULARMATERIALSOURCE, specular ? D3DMCS_COLOR2 : D3DMCS_MATERIAL);
  // The shaders get the same choice as numbers, 1 for the vertex colour and 0 for the material's.
  constants_.vertexFloats.Set(vertex_register::kColorSources, {diffuse ? 1.0f : 0.0f, specular ? 1.0f : 0.0f, 0, 0});
}

void SceneState::SetFog(const Fog& fog) {
  // The mode goes before the switch, so that when both change, the switch decides the shaders'
  // last fog flag.
  SetFogMode(fog.mode);
  SetFogEnable(fog.enabled);
  cache_.SetRenderState(D3DRS_FOGCOLOR, fog.color);
  // Render states are DWORDs, and Direct3D 9 expects the bits of the float in them, not its value
  // converted to an integer.
  cache_.SetRenderState(D3DRS_FOGSTART, std::bit_cast<DWORD>(fog.start));
  cache_.SetRenderState(D3DRS_FOGEND, std::bit_cast<DWORD>(fog.end));
  cache_.SetRenderState(D3DRS_FOGDENSITY, std::bit_cast<DWORD>(kFogDensity));
  Vector4F terms = FogConstants(fog);
  terms.w = kFogBase;
  constants_.vertexFloats.Set(vertex_register::kFog, terms);
  constants_.pixelFloats.Set(pixel_register::kFogColor, AsRegister(ToColorF(RgbaFromArgb(fog.color | 0xFF000000))));
}

// The mode and the switch each write the shaders' last fog switch when they change, so the later change has the say.
void SceneState::SetFogMode(FogMode mode) {
  fogMode_ = mode;
  // The cache reports whether the state changed; if it didn't, the switches are left as they are.
  if (!cache_.SetRenderState(D3DRS_FOGVERTEXMODE, std::to_underlying(mode))) return;
  using enum FogMode;
  const std::array<BOOL, 4> switches{mode == kLinear, mode == kExponential, mode == kExponentialSquared, mode != kNone};
  constants_.vertexBools.SetValues(ConstantLayer::kBase, vertex_bool::kFog, switches);
}

void SceneState::SetFogEnable(bool enabled) {
  fogEnabled_ = enabled;
  if (cache_.SetRenderState(D3DRS_FOGENABLE, enabled)) constants_.vertexBools.Set(vertex_bool::kFog + 3, enabled);
}

void SceneState::UpdateShadowMapMatrices() {
  for (int slot = 0; slot < kShadowMapSlots; ++slot) {
    WriteMatrix(vertex_register::kShadowMaps + 4 * slot, ShadowMapMatrix(slot));
  }
}

// Packs five floats for each slot without gaps: depth bias, gradation and one flag for each of
// three lights. The second slot therefore starts at the sixth float, in the middle of a register.
// Floats that no slot fills stay zero.
void SceneState::UpdateShadowMapParams() {
  constexpr std::size_t kShadowedLights = 3;
  const std::span<const LightRecord* const> lights = GetDeviceLights();
  std::array<float, 16> values{};
  float* value = values.data();
  for (int slot = 0; slot < kShadowMapSlots; ++slot) {
    const ShadowMapRecord* const map = ShadowMapIn(slot);
    *value++ = map ? map->depthBias : 1;
    *value++ = map ? map->gradation : 0;
    // A flag is 1 where there is no map or no such light, and otherwise says whether this slot's
    // map shadows the light. The index is the light's place in the device's list.
    for (std::size_t i = 0; i < kShadowedLights; ++i)
      *value++ = !map || i >= lights.size() || lights[i]->shadowedBy[slot];
  }
  constants_.pixelFloats.SetValues(ConstantLayer::kBase, pixel_register::kShadowMaps,
                                   std::bit_cast<std::array<Vector4F, 4>>(values));
}

ModelShaderIndices SceneState::ShaderIndices() const {
  std::array<int, kPixelShaderLights> kinds;
  for (int slot = 0; slot < kPixelShaderLights; ++slot) kinds[slot] = std::to_underlying(EnabledLightType(slot));
  const auto firstThree = std::span(kinds).first<3>();
  std::array<int, 3> classes;
  // Point (1) and spot (2) both become 1, directional (3) becomes 2 and an unset slot stays 0.
  std::ranges::transform(firstThree, classes.begin(), [](int kind) { return (kind + 1) / 2; });

  const DrawState& state = GetDrawState();
  const int shadowed = std::ranges::any_of(state.shadowMaps, [](int handle) { return handle > 0; });
  // Gives 0, 1, 4 or 5. Drawing into a shadow map counts here only; the per-pixel numbers below
  // take just whether a map is in use.
  const int shadowUse = shadowed + (state.drawingIntoShadowMap ? 4 : 0);
  const int fog = fogEnabled_ ? std::to_underlying(fogMode_) : 0;
  // Each number is a mixed-radix index. With fog mode 1 and shadow use 1, the vertex number gains
  // 2 * 20 * (1 + 24) = 1000 over the lights' share, the pixel number gains 19200, and the
  // per-pixel vertex number is 25.
  return {.base = {.vertex = 2 * (CombinationNumber(firstThree) + 20 * (fog + 24 * shadowUse)),
                   .pixel = 2 * (CombinationNumber(classes) + 9600 * shadowUse),
                   .perPixelVertex = fog + 24 * shadowed,
                   .perPixelPixel = 2 * (CombinationNumber(kinds) + 40320 * shadowed)},
          .moreThanThreeLights = kinds[3] != 0 || kinds[4] != 0 || kinds[5] != 0};
}

}  // namespace varur::d3d9
