// The textures that lit drawing reads besides its own.
#pragma once

#include "media/d3d11/renderer.h"

namespace varur::d3d11 {

inline constexpr int kFirstShadowMapSlot = 8;

// Those of the DrawState, after the targets are bound.
void BindShadowMaps(Renderer& renderer);

// Looked up with (blue, green, red), it gives that colour at full brightness. Made once with the device: where that
// fails, the toon shading goes without it for the device's life.
void CreateMaxBrightnessVolume(Renderer& renderer);

}  // namespace varur::d3d11
