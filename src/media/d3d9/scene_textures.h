// The textures that 3D drawing reads besides a model's own.
#pragma once

#include "media/d3d9/renderer.h"

namespace varur::d3d9 {

// Those of the DrawState, on the stages from 8 on. Set the pixel shader first, as that unbinds them.
void BindShadowMaps(Renderer& renderer);

// Red, green and blue are its x, y and z; see max_brightness.h. Made with a device that runs shaders, or else on first
// use; null if it cannot be made, which is tried only once.
IDirect3DVolumeTexture9* MaxBrightnessVolume(Renderer& renderer);

}  // namespace varur::d3d9
