// Which programs of the lit 3D table draw vertices that carry their own normal and colours on Direct3D 11. The table
// numbers what such a draw can mean (drawing into a shadow map, lighting by the pixel or by the vertex or none, the
// fog, the shadow maps in use, the lights that are on, the blend mode's colour rule and the alpha test) in 2822
// entries; the entries chosen here are what the back end binds, and what an entry means is read back from its number.
#pragma once

#include <array>
#include <optional>

#include "media/graphics/blend_table.h"
#include "media/graphics/lights.h"

namespace varur {

inline constexpr int kLitShaderEntries = 2822;

// Everything that the entry numbers encode.
struct LitShaderInputs {
  bool drawingIntoShadowMap = false;
  bool lighting = false;
  int fog = 0;                         // the fog mode while fog is on, else 0
  bool shadowMaps = false;             // some shadow map is in use
  ColorRule rule = ColorRule::kPlain;  // of the draw's blend mode
  bool alphaTest = false;              // tested by another comparison than the default one
  std::array<LightType, 6> lights{};   // of the device's slots, strongest type first; kUnset where off
  int enabledLights = 0;
};

struct LitShaderPair {
  int vertex = 0;
  int pixel = 0;
};

// More than three lights light each pixel, by all six slots; fewer light each vertex, by the first three.
LitShaderPair ChooseLitShaders(const LitShaderInputs& inputs);

// The numbers of the falling sequences of light types in the first six and the first three slots, and of the first
// three with spots counted as point lights; 0 for a sequence that does not fall.
int LitLightCombination(const std::array<LightType, 6>& lights);
int LitFirstLightCombination(const std::array<LightType, 6>& lights);
int LitFirstLightClassCombination(const std::array<LightType, 6>& lights);

enum class LitRole { kPerPixel, kIntoShadowMap, kUnlit, kPerVertex };

struct LitVertexProgram {
  LitRole role = LitRole::kUnlit;
  int fog = 0;
  bool shadowMaps = false;
  std::array<LightType, 3> lights{};  // those that light each vertex
};

struct LitPixelProgram {
  LitRole role = LitRole::kUnlit;
  bool alphaTest = false;
  ColorRule rule = ColorRule::kPlain;
  bool shadowMaps = false;
  std::array<LightType, 6> lights{};  // those that light each pixel
};

// None for a number outside the table, for an entry of the other stage, and for the one reserved vertex entry.
std::optional<LitVertexProgram> DescribeLitVertexShader(int entry);
std::optional<LitPixelProgram> DescribeLitPixelShader(int entry);

}  // namespace varur
