// The textures that 3D drawing reads besides a model's own.
#pragma once

#include "media/d3d9/renderer.h"

namespace varur::d3d9 {

// Those of the DrawState, on the stages from 8 on. Set the pixel shader first, as that unbinds them.
void BindShadowMaps(Renderer& renderer);

// Red, green and blue are its x, y and z; see max_brightness.h. Made once with the device: where that fails, the toon
// shading goes without it for the device's life.
void CreateMaxBrightnessVolume(Renderer& renderer);

}  // namespace varur::d3d9
