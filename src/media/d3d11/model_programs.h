// The programs that draw models and lit vertices on Direct3D 11: their codes and the user's programs that may take
// their place.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "media/d3d11/constants.h"
#include "media/d3d11/shader_store.h"
#include "media/model/vertex_layouts.h"

namespace varur::d3d11 {

// Four bone groups, their outlines, and three groups with tangents.
inline constexpr int kModelVertexPrograms = 11;

// The outline reads no tangents, so one program serves vertices with them and without.
EmbeddedShader ModelVertexCode(int group, bool bump, bool outline);
// One pixel program serves every slot, told its meaning by the constants.
EmbeddedShader ModelPixelCode();

// The input layout of a model vertex kind, checked against the program that lights each vertex of its bone group and
// bump; null where it cannot be had, logged where that program cannot be made. Each call after a refusal tries again.
ID3D11InputLayout* ModelInputLayout(ShaderStore& shaders, VertexGroup group, bool bump);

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
