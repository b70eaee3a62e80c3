// The Direct3D 9 half of model drawing: the fixed-function pipeline, from vertices assembled and skinned in memory.
#pragma once

namespace varur::d3d9 {

// Registers the painter while a device exists, and takes the models' device objects down with it.
void StartModelPainter();
void StopModelPainter();

}  // namespace varur::d3d9
