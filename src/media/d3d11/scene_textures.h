// The textures that lit drawing reads besides its own.
#pragma once

#include "media/d3d11/renderer.h"

namespace varur::d3d11 {

inline constexpr int kFirstShadowMapSlot = 8;

// Those of the DrawState, after the targets are bound.
void BindShadowMaps(Renderer& renderer);

// Looked up with (blue, green, red), it gives that colour at full brightness. Made with the device, or else on first
// use, and tried once; null if that failed.
ID3D11ShaderResourceView* MaxBrightnessVolume(Renderer& renderer);

}  // namespace varur::d3d11
