// Writes the camera, lights, material, fog and shadow maps of 3D drawing into the constant buffers.
#pragma once

#include <array>

#include "media/d3d11/constants.h"

namespace varur::d3d11 {

// Nothing is flushed here: a draw that is held back must be made before what it depends on changes.
class SceneConstants {
 public:
  explicit SceneConstants(Constants& constants) : constants_(constants) {}

  void SetWorldMatrix(const MatrixF& matrix);
  void SetViewMatrix(const MatrixF& matrix);
  void SetTextureCoordMatrix(bool enabled, const MatrixF& matrix);

  // Slots from kLightSlots on are ignored.
  void SetLight(int slot, const LightParams& light);
  void SetLightEnable(int slot, bool enabled);
  LightType EnabledLightType(int slot) const {
    return lights_[slot].enabled ? lights_[slot].params.type : LightType::kUnset;
  }

  void SetLightingEnable(bool enabled) { lighting_ = enabled; }
  bool IsLightingEnabled() const { return lighting_; }

  void SetMaterial(const Material& material, ColorF globalAmbient);
  void SetFog(const Fog& fog);

  // From the DrawState's shadow-map slots.
  void UpdateShadowMapMatrices();
  void UpdateShadowMapParams();

 private:
  struct Light {
    LightParams params;
    bool enabled = false;
  };

  void WritePlacement(int slot);  // in view space
  void WriteAmbientProducts();

  Constants& constants_;
  std::array<Light, kLightSlots> lights_;
  MatrixF view_ = MatrixF::Identity();
  ColorF materialAmbient_;
  bool lighting_ = true;
};

}  // namespace varur::d3d11
