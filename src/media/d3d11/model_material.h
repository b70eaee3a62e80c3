// A model mesh's material on Direct3D 11: the scene's material, the culling, the blend, and the pixel and vertex
// constants of its factor, colour offset, alpha test and colour sources.
#pragma once

#include "media/d3d11/model_mesh_draw.h"
#include "media/d3d11/renderer.h"
#include "media/model/mesh_material.h"

namespace varur::d3d11 {

// False, with nothing changed, where the mesh is invisible through its diffuse alpha.
bool SetModelMaterial(Renderer& renderer, MeshDraw& draw, const ModelRecord& model, const MeshRecords& records);

}  // namespace varur::d3d11
