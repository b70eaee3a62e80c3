/*
 * Translates matrices, lights, material, fog and shadow maps into the layout that the shaders'
 * constants have. Some constants combine several inputs: a light's placement depends on the view
 * matrix, and its ambient colour on the material. The class therefore keeps the view matrix, the
 * lights as given and the material's ambient colour, and works the combined values out again when
 * one of them changes, so the setters may come in any order.
 */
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
  // Lights are stored in view space, so a new view moves all of them, including those that are
  // off.
  for (int slot = 0; slot < kLightSlots; ++slot) WritePlacement(slot);
}

// Each stored vector is one column of the matrix, so its dot product with a coordinate gives one
// component of the result. An offset of 0.5 in m[3][0] thus becomes the last element of the first
// vector. When disabled, `matrix` is ignored and the identity leaves coordinates unchanged.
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
  const SpotCone cone = SpotConeOf(light);
  LightConstants& stored = constants_.common.Edit().lights[slot];
  // This replaces the whole entry, which clears position and direction and puts the light's own
  // ambient colour where a product may have been. The two calls below have to follow to fill these
  // in again.
  stored = {.type = light.type,
            .rangeSquared = light.range * light.range,
            .falloff = light.falloff,
            .diffuse = Rgb(light.diffuse),
            .outerCosine = cone.outerCosine,
            .specular = Rgb(light.specular),
            .spotFactor = cone.steepness,
            .ambient = light.ambient,
            .attenuation = {light.attenuation[0], light.attenuation[1], light.attenuation[2]}};
  WritePlacement(slot);
  WriteAmbientProducts();
}

// The flag itself is not written to the constants; it only decides whether the light's ambient
// product is kept up to date.
void SceneConstants::SetLightEnable(int slot, bool enabled) {
  if (slot < 0 || slot >= kLightSlots) return;
  lights_[slot].enabled = enabled;
  WriteAmbientProducts();
}

void SceneConstants::WritePlacement(int slot) {
  const LightParams& light = lights_[slot].params;
  LightConstants& stored = constants_.common.Edit().lights[slot];
  // Worked out from the light as given, not from the stored values, so that repeated view changes
  // do not add up.
  stored.position = TransformPoint(light.position, view_);
  stored.direction = TransformDirection(light.direction, view_);
}

// A light that is off keeps whatever ambient colour it was last given, its own or a product.
void SceneConstants::WriteAmbientProducts() {
  CommonConstants& common = constants_.common.Edit();
  for (int slot = 0; slot < kLightSlots; ++slot) {
    // The product also starts from the light's own colour: 0.5 with a material's 0.4 gives 0.2
    // however often this runs, not 0.08 the second time.
    if (lights_[slot].enabled) common.lights[slot].ambient = Product(lights_[slot].params.ambient, materialAmbient_);
  }
}

void SceneConstants::SetMaterial(const Material& material, ColorF globalAmbient) {
  CommonConstants& common = constants_.common.Edit();
  common.materialDiffuse = material.diffuse;
  common.materialSpecular = material.specular;
  // The device's own ambient colour is always black here, so its product with the material's adds nothing.
  common.materialEmissive = material.emissive;
  // A shader's pow(0, 0) is not a number.
  common.materialPower = std::max(material.power, 1e-11f);
  common.globalAmbient = Rgb(globalAmbient);
  // Has to be set before the products are written, or they would use the previous material's
  // colour.
  materialAmbient_ = material.ambient;
  WriteAmbientProducts();
}

void SceneConstants::SetFog(const Fog& fog) {
  CommonConstants& common = constants_.common.Edit();
  common.fog = FogConstants(fog);
  // The top byte is forced to full alpha, so 0x00336699 is read as 0xFF336699.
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
    // A slot without a map is reset, so nothing of an earlier map remains, and the loop below is
    // skipped for it.
    stored = map ? ShadowSlotConstants{map->depthBias, map->gradation} : ShadowSlotConstants{};
    // Stops at the shorter of the two lists: with five lights and room for three, only the first
    // three are written. Entries beyond the last light keep their initial value.
    for (std::size_t i = 0; map && i < std::min(lights.size(), stored.shadowsLight.size()); ++i) {
      stored.shadowsLight[i] = lights[i]->shadowedBy[slot];
    }
  }
}

}  // namespace varur::d3d11
