#include "media/d3d11/scene_constants.h"

#include <algorithm>

#include "media/graphics/shading_terms.h"

namespace varur::d3d11 {
namespace {

VectorF Rgb(ColorF color) { return {color.red, color.green, color.blue}; }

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
  const SpotCone cone = SpotConeOf(light);
  constants_.common.Edit().lights[slot] = {
      .type = light.type,
      .position = TransformPoint(light.position, view_),
      .rangeSquared = light.range * light.range,
      .direction = TransformDirection(light.direction, view_),
      .falloff = light.falloff,
      .diffuse = Rgb(light.diffuse),
      .outerCosine = cone.outerCosine,
      .specular = Rgb(light.specular),
      .spotFactor = cone.steepness,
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
  CommonConstants& common = constants_.common.Edit();
  common.fog = FogConstants(fog);
  common.fogColor = ToColorF(RgbaFromArgb(fog.color | 0xFF000000));
}

void SceneConstants::UpdateShadowMapMatrices() {
  for (int slot = 0; slot < kShadowMapSlots; ++slot)
    constants_.shadowTex.Edit().shadowMaps[slot] = ShadowMapMatrix(slot);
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
