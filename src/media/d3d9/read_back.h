// Takes pixels out of the screen or a graph: into memory, or into a drawable graph.
#pragma once

#include <optional>

#include "media/d3d9/renderer.h"
#include "media/graphics/backend.h"

namespace varur::d3d9 {

// One lock at a time; the next one ends it.
std::optional<BaseImage> LockPixelsForRead(Renderer& renderer, const DeviceSurface& source, const Rect& rect);
void UnlockPixels(Renderer& renderer);

// The source may be the target itself.
bool CopyRectToGraph(Renderer& renderer, const DeviceSurface& source, const Rect& rect, const GraphRecord& target,
                     Point to);

// Times that against a copy through a render target, and logs the outcome.
bool IsLockingTheBackBufferFaster(Renderer& renderer);

}  // namespace varur::d3d9
