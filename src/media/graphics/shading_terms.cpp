#include "media/graphics/shading_terms.h"

#include <cmath>
#include <numbers>

#include "media/base/numeric.h"

namespace varur {
namespace {

// For an edge that may have no width.
float ReciprocalOfWidth(float width) {
  constexpr float kSharpEdge = 100000;
  return std::abs(width) < 1e-7f ? kSharpEdge : 1 / width;
}

}  // namespace

SpotCone SpotConeOf(const LightParams& light) {
  const float outerCosine = SinCosFloat(light.outerAngle / 2).cos;
  return {outerCosine, ReciprocalOfWidth(SinCosFloat(light.innerAngle / 2).cos - outerCosine)};
}

Vector4F FogConstants(const Fog& fog) {
  const float perUnit = ReciprocalOfWidth(fog.end - fog.start);
  return {fog.end * perUnit, -perUnit, kFogDensity, std::numbers::e_v<float>};
}

const ShadowMapRecord* ShadowMapIn(int slot) { return GetShadowMapHandleObject(GetDrawState().shadowMaps[slot]); }

MatrixF ShadowMapMatrix(int slot) {
  constexpr MatrixF kNowhere{{{0, 0, 0, -1}, {0, 0, 0, -1}, {0, 0, 0, -1}, {0, 0, 0, -1}}};
  const ShadowMapRecord* const map = ShadowMapIn(slot);
  return map ? TransposeMatrix(map->viewProjection) : kNowhere;
}

}  // namespace varur
