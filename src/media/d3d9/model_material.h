// A model mesh's material on Direct3D 9: the device's material and colour sources, the culling, the blend with its
// alpha test and factor, the highlight, and the mesh's digits of the shader numbers.
#pragma once

#include "media/d3d9/model_mesh_draw.h"
#include "media/d3d9/renderer.h"
#include "media/model/mesh_material.h"

namespace varur::d3d9 {

// False, with nothing changed, where the mesh is invisible through its diffuse alpha.
bool SetModelMaterial(Renderer& renderer, MeshDraw& draw, const ModelRecord& model, const MeshRecords& records);

// The blend of the mesh, or only its alpha test where the mesh keeps the device's blending.
void SetModelBlend(Renderer& renderer, const MeshDraw& draw, const BlendInfo& info);

}  // namespace varur::d3d9
