// A model mesh's textures on Direct3D 9, in the two forms of its paths: the texture stages of the fixed-function path,
// and for the shader path the slots that the model pixel shaders sample with the constants that say what they hold.
#pragma once

#include <optional>
#include <span>

#include "media/d3d9/model_mesh_draw.h"
#include "media/d3d9/renderer.h"
#include "media/model/mesh_material.h"

namespace varur::d3d9 {

// Binds the texture stages (or, into a shadow map, the pixel shader that writes depths) for the path, unless the
// last list of the pass took the same one.
void UseModelTextureForm(Renderer& renderer, MeshDraw& draw, const ModelRecord& model, const MeshRecords& records,
                         MeshForm form, IDirect3DPixelShader9* pixel = nullptr, bool perPixel = false);

// The pixel shaders' constants: the factor, the second layer's blend, the switches of the material and the colour
// rule of the mesh's blend, with the colour offset.
void SetModelPixelConstants(Renderer& renderer, const MeshDraw& draw, BlendMode blend, Vector4F layers,
                            Vector4F switches, bool specularAdded);

// With the user-shader switch, the DrawState's user textures take the place of the slots' own, read as the
// DrawState's samplers and its interpolation say.
void PutUserTextures(std::span<IDirect3DBaseTexture9*, StageProgram::kMaxStages> textures,
                     std::span<std::optional<Sampler>, StageProgram::kMaxStages> samplers, int anisotropy);

// Whether shadow maps are in use and none of them is being drawn into.
bool ModelShadowMapsShow();

void WriteModelColors(Renderer& renderer, bool on);

}  // namespace varur::d3d9
