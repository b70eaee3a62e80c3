// The programs that draw models and lit vertices on Direct3D 11: their codes, the user's programs that may take their
// place, and the constants that tell a program what its slot of the shader table means.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "media/base/vector.h"
#include "media/d3d11/shader_store.h"
#include "media/image/color.h"

namespace varur::d3d11 {

struct ModelParams {
  std::array<std::array<int, 4>, 2> lightTypes{};
  std::array<int, 4> modes{};  // lighting, material kind, outline pass, textured
  ColorF ambientTerm;
  Vector4F outline;
  ColorF outlineColor;
  std::array<int, 4> fogMode{};
  std::array<int, 4> layers{};   // the second layer's blend plus 1, a specular map, a sphere map's blend
  std::array<int, 4> surface{};  // a normal map, shadow maps in use, drawing into a shadow map, the colour rule
  std::array<int, 4> toon{};     // the diffuse gradation multiplies, the specular one adds, the brightness volume

  friend bool operator==(const ModelParams&, const ModelParams&) = default;
};
static_assert(sizeof(ModelParams) == 160);

// Four bone groups, their outlines, and three groups with tangents.
inline constexpr int kModelVertexPrograms = 11;

// The outline reads no tangents, so one program serves vertices with them and without.
EmbeddedShader ModelVertexCode(int group, bool bump, bool outline);
// One pixel program serves every slot, told its meaning by the constants.
EmbeddedShader ModelPixelCode();

// The DrawState's user shaders, when the switch is on; each null where it has none. Unusable when a handle set is
// not a loaded shader of its kind: the table's pair then draws.
struct UserPrograms {
  ID3D11VertexShader* vertex = nullptr;
  ID3D11GeometryShader* geometry = nullptr;
  ID3D11PixelShader* pixel = nullptr;
  bool usable = true;
};
UserPrograms UserShaderPrograms();

}  // namespace varur::d3d11
