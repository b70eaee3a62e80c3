// The outline pass of a toon mesh on Direct3D 9: each list's outline indices drawn inflated along the normals, on the
// shader path by the outline vertex shader, else from memory.
#pragma once

#include "media/d3d9/model_mesh_draw.h"
#include "media/d3d9/renderer.h"
#include "media/model/mesh_material.h"

namespace varur::d3d9 {

// The outline pass of the mesh's lists, or of the one of `listIndex` when it is not negative.
void DrawModelOutlines(Renderer& renderer, MeshDraw& draw, ModelRecord& model, const MeshRecords& records,
                       int listIndex);

// An outline on the shader path: the plain program over the white graph, in the outline's colour.
void SetShaderOutlinePixels(Renderer& renderer, const MeshDraw& draw, IDirect3DPixelShader9* pixel);

}  // namespace varur::d3d9
