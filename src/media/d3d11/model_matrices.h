// The world and bone matrices of a model list on Direct3D 11, as the model programs read them.
#pragma once

#include <span>

#include "media/d3d11/renderer.h"
#include "media/model/model_records.h"

namespace varur::d3d11 {

// With the double-precision switch the world and bone matrices are taken into view space on the processor, in
// doubles, so that a model far from the origin keeps its precision near the camera; not while shadow maps are in
// use, whose matrices start from world space.
bool ModelMatricesCameraRelative();

Matrix3x4TF ModelMatrixForDevice(const Matrix3x4TD& matrix, bool cameraRelative);

// The bones go into the renderer's model-matrix constants, which a user's vertex shader reads too.
void UploadModelBones(Renderer& renderer, std::span<const Matrix3x4TF> matrices);

}  // namespace varur::d3d11
