// What the steps of one model mesh's draw on Direct3D 9 hand to each other: the material's blend and colours, the
// shader numbers, and which form of the textures was set last.
#pragma once

#include <d3d9.h>

#include <array>

#include "media/d3d9/stage_programs.h"
#include "media/d3d9/state_cache.h"
#include "media/graphics/draw_state.h"
#include "media/model/mesh_shader_digits.h"

namespace varur::d3d9 {

// Which of the two ways the textures were last set for in the normal pass.
enum class MeshForm { kNone, kFixed, kShader };

struct MeshDraw {
  MeshForm form = MeshForm::kNone;
  std::array<IDirect3DBaseTexture9*, StageProgram::kMaxStages> stageTextures{};  // of the last form, by slot
  bool specular = false;
  // Whether a toon material's programs take its hues from the brightness volume.
  bool hueFromVolume = false;
  FillMode fill = FillMode::kSolid;
  CullMode cull = CullMode::kNone;
  int anisotropy = 1;
  D3DCOLOR factor = 0xFFFFFFFF;
  ModelShaderNumbers numbers;
  BlendMode blendMode = BlendMode::kNone;  // for the colours' arithmetic
  bool keepsBlend = false;
  BlendInfo blend;
  Material colors;
};

}  // namespace varur::d3d9
