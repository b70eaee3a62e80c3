// Draws the runs of vertices that the 2D batch hands over.
#pragma once

#include "media/d3d11/renderer.h"
#include "media/graphics/device_vertices.h"

namespace varur::d3d11 {

void Draw2D(Renderer& renderer, const DrawSetup& setup, const VertexRun& run);

}  // namespace varur::d3d11
