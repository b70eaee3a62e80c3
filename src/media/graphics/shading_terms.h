// The numbers that shaders need of lights, fog and shadow maps, whichever back end lays them out.
#pragma once

#include "media/graphics/device_handles.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/lights.h"

namespace varur {

inline constexpr float kFogDensity = 1;

constexpr ColorF Product(ColorF a, ColorF b) {
  return {a.red * b.red, a.green * b.green, a.blue * b.blue, a.alpha * b.alpha};
}

// A spot's strength is (the cosine of the angle from its axis - outerCosine) * steepness.
struct SpotCone {
  float outerCosine = 0;
  float steepness = 0;
};
SpotCone SpotConeOf(const LightParams& light);

// Linear fog leaves x + y * distance of a colour; z is the density and w the base of the other kinds.
Vector4F FogConstants(const Fog& fog);

// Null for an empty slot of the DrawState.
const ShadowMapRecord* ShadowMapIn(int slot);
// Transposed. That of an empty slot puts every point outside the map.
MatrixF ShadowMapMatrix(int slot);

}  // namespace varur
