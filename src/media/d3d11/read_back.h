// Takes pixels out of the screen or a graph: into memory, or into a drawable graph.
#pragma once

#include <optional>

#include "media/d3d11/renderer.h"
#include "media/graphics/backend.h"

namespace varur::d3d11 {

// One lock at a time; the next one ends it.
std::optional<BaseImage> LockPixels(Renderer& renderer, const DeviceSurface& source, const Rect& rect);
void UnlockPixels(Renderer& renderer);

// The source may be the target itself.
bool CopyRectToTexture(Renderer& renderer, const DeviceSurface& source, const Rect& rect, const Texture& target,
                       Point to);

}  // namespace varur::d3d11
