// The programs that draw a model list on Direct3D 11: chosen as slots of the model shader table, bound with the
// input layout of the list's vertices, and told by constants what the chosen slots mean.
#pragma once

#include "media/d3d11/model_mesh_draw.h"
#include "media/d3d11/renderer.h"
#include "media/model/mesh_material.h"
#include "media/model/vertex_layouts.h"

namespace varur::d3d11 {

// The fog mode when fog is on, else 0.
int ModelFogModeNumber();

// Chooses, binds and describes the programs of one list of vertices of `kind`. False where the list cannot be drawn.
bool BindListShaders(Renderer& renderer, MeshDraw& draw, const MeshRecords& records, int vertexType,
                     ModelVertexKind kind, bool outline, ModelParams& params);

}  // namespace varur::d3d11
