// The programs that draw a model list on Direct3D 11: chosen as slots of the model shader table, bound with the
// input layout of the list's vertices, and told by constants what the chosen slots mean.
#pragma once

#include "media/d3d11/model_mesh_draw.h"
#include "media/d3d11/renderer.h"
#include "media/d3d11/vertex_formats.h"
#include "media/model/mesh_material.h"

namespace varur::d3d11 {

// The fog mode when fog is on, else 0.
int ModelFogModeNumber();

// Chooses, binds and describes the programs of one list. The input layout is always that of the table's vertex
// program of the list's group, which a user's vertex shader reads too. False where the list cannot be drawn.
bool BindListShaders(Renderer& renderer, MeshDraw& draw, const MeshRecords& records, int vertexType, VertexType layout,
                     bool outline, ModelParams& params);

}  // namespace varur::d3d11
