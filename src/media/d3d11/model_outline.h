// The outline pass of a toon mesh on Direct3D 11: each list's outline indices drawn by the outline programs, which
// push the vertices out along their normals.
#pragma once

#include "media/d3d11/model_mesh_draw.h"
#include "media/d3d11/renderer.h"
#include "media/model/mesh_material.h"

namespace varur::d3d11 {

// The outline pass of the mesh, where its material and Model ask for one.
void DrawModelOutlines(Renderer& renderer, MeshDraw& draw, ModelRecord& model, const MeshRecords& records,
                       int meshIndex, int listIndex, ModelParams params);

}  // namespace varur::d3d11
