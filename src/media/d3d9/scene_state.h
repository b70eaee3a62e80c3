// The camera, lights, material and fog of 3D drawing, kept in step in the fixed-function state and the shader
// constants.
#pragma once

#include <array>
#include <span>

#include "media/d3d9/shader_constants.h"
#include "media/d3d9/state_cache.h"
#include "media/graphics/lights.h"
#include "media/model/mesh_shader_digits.h"

namespace varur::d3d9 {

// Where the lights, the fog, the shadow maps and the pass put a model's shaders in their tables. The model code adds
// the rest.
struct ModelShaderIndices {
  // The pixel number's lights are told apart only as directional, point or spot, and the per-pixel vertex number has
  // none.
  ModelShaderNumbers base;
  bool moreThanThreeLights = false;
};

// Nothing is flushed here: a model draw that is held back must be made before what it depends on changes.
class SceneState {
 public:
  static constexpr int kLightSlots = 256;

  SceneState(const Device& device, StateCache& cache, ShaderConstantSet& constants);

  void SetWorldMatrix(const MatrixF& matrix);
  void SetViewMatrix(const MatrixF& matrix);
  // The view of the shaders alone, for draws whose matrices take their vertices into view space already.
  void SetShaderViewMatrix(const MatrixF& matrix);
  void SetProjectionMatrix(const MatrixF& matrix);
  // kAllSamplers stands for the first four stages.
  void SetTextureTransform(bool enabled, const MatrixF& matrix, int stage);

  // Slots out of range are ignored.
  void SetLight(int slot, const LightParams& light);
  void SetLightEnable(int slot, bool enabled);
  void SetLightingEnable(bool enabled);
  // LightType::kUnset also while lighting is off.
  LightType EnabledLightType(int slot) const;

  void SetMaterial(const Material& material, ColorF globalAmbient);
  // Whether the vertices' colours take the place of the material's.
  void SetVertexColorSources(bool diffuse, bool specular);

  // Every 2D draw switches the device's fog off, so a 3D draw sets this anew.
  void SetFog(const Fog& fog);
  void SetFogMode(FogMode mode);
  void SetFogEnable(bool enabled);

  // From the DrawState's shadow-map slots.
  void UpdateShadowMapMatrices();
  void UpdateShadowMapParams();

  ModelShaderIndices ShaderIndices() const;

 private:
  struct Light {
    LightParams params;
    bool enabled = false;
  };

  void WriteMatrix(int first, const MatrixF& transposed);
  void WriteLight(int slot);
  void WriteLights();

  const Device& device_;
  StateCache& cache_;
  ShaderConstantSet& constants_;
  std::array<Light, kLightSlots> lights_;
  MatrixF view_ = MatrixF::Identity();
  ColorF materialAmbient_;
  FogMode fogMode_ = FogMode::kNone;
  bool fogEnabled_ = false;
  bool lighting_ = true;
};

}  // namespace varur::d3d9
