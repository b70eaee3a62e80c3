// The drawing of lit 3D vertices on Direct3D 11, by the model programs and with the same lighting.
#pragma once

#include <span>

#include "media/d3d11/model_mesh_draw.h"
#include "media/d3d11/model_painter.h"
#include "media/d3d11/renderer.h"

namespace varur::d3d11 {

// -1 where the programs cannot be had.
int DrawLitVerticesWith(Renderer& renderer, MeshDraw& draw, std::span<const LitVertex> vertices, int graph);

}  // namespace varur::d3d11
