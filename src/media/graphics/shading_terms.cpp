#include "media/graphics/shading_terms.h"

#include <cmath>
#include <numbers>

#include "media/base/numeric.h"

namespace varur {
namespace {

// What stands for 1 / width where an edge has none.
constexpr float kSharpEdge = 100000;

bool HasNoWidth(float width) { return std::abs(width) < 1e-7f; }

float ReciprocalOfWidth(float width) { return HasNoWidth(width) ? kSharpEdge : 1 / width; }

}  // namespace

SpotCone SpotConeOf(const LightParams& light) {
  const float outerCosine = SinCosFloat(light.outerAngle / 2).cos;
  return {outerCosine, ReciprocalOfWidth(SinCosFloat(light.innerAngle / 2).cos - outerCosine)};
}

Vector4F FogConstants(const Fog& fog) {
  const float width = fog.end - fog.start;
  // end / width in one division: through 1 / width it is a unit off for about one pair in five.
  const float atNoDepth = HasNoWidth(width) ? fog.end * kSharpEdge : fog.end / width;
  return {atNoDepth, -ReciprocalOfWidth(width), kFogDensity, std::numbers::e_v<float>};
}

const ShadowMapRecord* ShadowMapIn(int slot) { return GetShadowMapHandleObject(GetDrawState().shadowMaps[slot]); }

MatrixF ShadowMapMatrix(int slot) {
  constexpr MatrixF kNowhere{{{0, 0, 0, -1}, {0, 0, 0, -1}, {0, 0, 0, -1}, {0, 0, 0, -1}}};
  const ShadowMapRecord* const map = ShadowMapIn(slot);
  return map ? TransposeMatrix(map->viewProjection) : kNowhere;
}

}  // namespace varur
