// The Direct3D 9 half of model drawing: with shaders, each list from the device's buffers by the model vertex shaders,
// packed instances a batch a draw; without them, or where a list needs it, from vertices assembled and skinned in
// memory on the fixed-function pipeline.
#pragma once

namespace varur::d3d9 {

// Registers the painter while a device exists, and takes the models' device objects down with it.
void StartModelPainter();
void StopModelPainter();

}  // namespace varur::d3d9
