// The triangle lists of a model mesh on Direct3D 9: each from the device's buffers by the model vertex shaders,
// packed instances a batch a draw, or else from memory on the fixed-function path.
#pragma once

#include "media/d3d9/model_mesh_draw.h"
#include "media/d3d9/renderer.h"
#include "media/model/mesh_material.h"

namespace varur::d3d9 {

// The normal pass of one list.
void DrawModelList(Renderer& renderer, MeshDraw& draw, ModelRecord& model, const MeshRecords& records, int l);

// Draws a list, or its outline `width` wide, from the device's buffers by a model vertex shader. False where it must
// be drawn from memory instead.
bool DrawModelListByShader(Renderer& renderer, MeshDraw& draw, ModelRecord& model, const MeshRecords& records, int l,
                           bool outline, float width);

}  // namespace varur::d3d9
