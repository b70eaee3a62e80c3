// The mask screen on the device; see mask_screen.h.
#pragma once

#include "media/d3d9/renderer.h"
#include "media/graphics/mask_screen.h"

namespace varur::d3d9 {

// On failure the earlier textures stay.
bool CreateMaskTextures(Renderer& renderer, const MaskPlane& plane);
void ReleaseMaskTextures(Renderer& renderer);
bool UpdateMaskTexture(Renderer& renderer, const MaskPlane& plane, const Rect& area);

void CopyTargetToMaskWork(Renderer& renderer, const Rect& area);
void CompositeMaskWork(Renderer& renderer, const Rect& area);

}  // namespace varur::d3d9
