// Finds the surfaces behind the DrawState's targets, and clears them.
#pragma once

#include <optional>

#include "media/d3d9/renderer.h"

namespace varur::d3d9 {

// What the slot names, whether or not drawing goes through the mask at the moment. Null for an empty slot.
IDirect3DSurface9* TargetInSlot(const Renderer& renderer, int slot);

// Nothing if the first has no surface.
std::optional<Targets> FindDrawTargets(const Renderer& renderer, bool masked);

// To the background colour and the far plane.
bool ClearDrawTarget(Renderer& renderer, std::optional<Rect> area);

bool FillGraph(Renderer& renderer, const GraphRecord& graph, Rgba color);

}  // namespace varur::d3d9
