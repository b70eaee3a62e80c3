// The matrices of a model list on Direct3D 9: the frame's world for the fixed-function path, and the world or bone
// matrices that the model vertex shaders read from their registers.
#pragma once

#include <span>

#include "media/d3d9/renderer.h"
#include "media/model/model_records.h"

namespace varur::d3d9 {

// The registers from the world matrix's take this many matrices, three registers each.
inline constexpr std::size_t kShaderMatrices = 54;

MatrixF ModelFrameWorld(const ModelFrame& frame);

// With the double-precision switch the matrices are taken into view space on the processor, in doubles, so that
// a model far from the origin keeps its precision near the camera; not while shadow maps are in use, whose matrices
// start from world space.
bool ModelMatricesCameraRelative();

Matrix3x4TF ModelMatrixForDevice(const Matrix3x4TD& matrix, bool cameraRelative);

void SetModelMatrices(Renderer& renderer, std::span<const Matrix3x4TF> matrices);

}  // namespace varur::d3d9
