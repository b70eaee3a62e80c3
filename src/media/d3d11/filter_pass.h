// Draws the passes of the graph filters.
#pragma once

#include "media/d3d11/renderer.h"
#include "media/graphics/filters/filter_pass.h"

namespace varur::d3d11 {

// False if the device lacks the shader or one of the textures.
bool DrawFilterPass(Renderer& renderer, const FilterPass& pass);

}  // namespace varur::d3d11
