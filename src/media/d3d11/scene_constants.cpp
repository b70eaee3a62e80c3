#include "media/d3d11/scene_constants.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "media/base/numeric.h"
#include "media/graphics/device_handles.h"

namespace varur::d3d11 {
namespace {

VectorF Rgb(ColorF color) { return {color.red, color.green, color.blue}; }

ColorF Product(ColorF a, ColorF b) { return {a.red * b.red, a.green * b.green, a.blue * b.blue, a.alpha * b.alpha}; }

// For an edge that may have no width.
float ReciprocalOfWidth(float width) {
  constexpr float kSharpEdge = 100000;
  return std::abs(width) < 1e-7f ? kSharpEdge : 1 / width;
}

const ShadowMapRecord* ShadowMapIn(int slot) { return GetShadowMapHandleObject(GetDrawState().shadowMaps[slot]); }

}  // namespace

void SceneConstants::SetWorldMatrix(const MatrixF& matrix) {
  constants_.transform.Edit().world = MatrixToMatrix3x4T(matrix);
}

void SceneConstants::SetViewMatrix(const MatrixF& matrix) {
  view_ = matrix;
  constants_.transform.Edit().view = MatrixToMatrix3x4T(matrix);
  WriteLights();
}

void SceneConstants::SetTextureCoordMatrix(bool enabled, const MatrixF& matrix) {
  const auto& m = (enabled ? matrix : MatrixF::Identity()).m;
  for (int column = 0; Vector4F & stored : constants_.shadowTex.Edit().textureCoord) {
    stored = {m[0][column], m[1][column], m[2][column], m[3][column]};
    ++column;
  }
}

void SceneConstants::SetLight(int slot, const LightParams& light) {
  if (slot < 0 || slot >= kLightSlots) return;
  lights_[slot].params = light;
  WriteLight(slot);
}

void SceneConstants::SetLightEnable(int slot, bool enabled) {
  if (slot < 0 || slot >= kLightSlots) return;
  lights_[slot].enabled = enabled;
  WriteLight(slot);
}

void SceneConstants::WriteLight(int slot) {
  const auto& [light, enabled] = lights_[slot];
  const float innerCosine = SinCosFloat(light.innerAngle / 2).cos;
  const float outerCosine = SinCosFloat(light.outerAngle / 2).cos;
  constants_.common.Edit().lights[slot] = {
      .type = light.type,
      .position = TransformPoint(light.position, view_),
      .rangeSquared = light.range * light.range,
      .direction = TransformDirection(light.direction, view_),
      .falloff = light.falloff,
      .diffuse = Rgb(light.diffuse),
      .outerCosine = outerCosine,
      .specular = Rgb(light.specular),
      .spotFactor = ReciprocalOfWidth(innerCosine - outerCosine),
      .ambient = enabled ? Product(light.ambient, materialAmbient_) : light.ambient,
      .attenuation = {light.attenuation[0], light.attenuation[1], light.attenuation[2]}};
}

void SceneConstants::WriteLights() {
  for (int slot = 0; slot < kLightSlots; ++slot) WriteLight(slot);
}

void SceneConstants::SetMaterial(const Material& material, ColorF globalAmbient) {
  CommonConstants& common = constants_.common.Edit();
  common.materialDiffuse = material.diffuse;
  common.materialSpecular = material.specular;
  common.materialEmissive = material.emissive;
  // A shader's pow(0, 0) is not a number.
  common.materialPower = std::max(material.power, 1e-11f);
  common.globalAmbient = Rgb(globalAmbient);
  if (std::exchange(materialAmbient_, material.ambient) != material.ambient) WriteLights();
}

void SceneConstants::SetFog(const Fog& fog) {
  constexpr float kDensity = 1;
  const float perUnit = ReciprocalOfWidth(fog.end - fog.start);
  CommonConstants& common = constants_.common.Edit();
  common.fog = {fog.end * perUnit, -perUnit, kDensity, std::numbers::e_v<float>};
  common.fogColor = ToColorF(RgbaFromArgb(fog.color | 0xFF000000));
}

void SceneConstants::UpdateShadowMapMatrices() {
  // Puts every point outside the map.
  constexpr MatrixF kNowhere{{{0, 0, 0, -1}, {0, 0, 0, -1}, {0, 0, 0, -1}, {0, 0, 0, -1}}};
  for (int slot = 0; slot < kShadowMapSlots; ++slot) {
    const ShadowMapRecord* const map = ShadowMapIn(slot);
    constants_.shadowTex.Edit().shadowMaps[slot] = map ? TransposeMatrix(map->viewProjection) : kNowhere;
  }
}

void SceneConstants::UpdateShadowMapParams() {
  const std::span<const LightRecord* const> lights = GetDeviceLights();
  for (int slot = 0; slot < kShadowMapSlots; ++slot) {
    const ShadowMapRecord* const map = ShadowMapIn(slot);
    ShadowSlotConstants& stored = constants_.pixelShadow.Edit()[slot];
    stored = map ? ShadowSlotConstants{map->depthBias, map->gradation} : ShadowSlotConstants{};
    for (std::size_t i = 0; map && i < std::min(lights.size(), stored.shadowsLight.size()); ++i) {
      stored.shadowsLight[i] = lights[i]->shadowedBy[slot];
    }
  }
}

}  // namespace varur::d3d11
