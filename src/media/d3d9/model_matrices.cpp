/*
 * Narrows model matrices to the floats the device takes and writes them to the vertex shader
 * registers, three rows to a matrix.
 */
#include "media/d3d9/model_matrices.h"

#include <algorithm>

#include "media/graphics/draw_state.h"
#include "media/model/skinning.h"

namespace varur::d3d9 {
namespace {

constexpr DrawState& state = GetDrawState();

}  // namespace

MatrixF ModelFrameWorld(const ModelFrame& frame) { return Matrix3x4TToMatrixF(frame.localToWorld); }

bool ModelMatricesCameraRelative() {
  return state.doublePrecisionMatrices && std::ranges::none_of(state.shadowMaps, [](int map) { return map != 0; });
}

Matrix3x4TF ModelMatrixForDevice(const Matrix3x4TD& matrix, bool cameraRelative) {
  // The view is multiplied in before narrowing: floats near 1,000,000 lie 0.0625 apart, so an
  // offset of 0.01 there would be lost, yet it survives once the camera's distance is taken off in
  // doubles.
  const Matrix3x4TD& m =
      cameraRelative ? MultiplyMatrix3x4TD(matrix, MatrixToMatrix3x4T(state.transforms.view.exact)) : matrix;
  Matrix3x4TF out;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) out.m[i][j] = static_cast<float>(m.m[i][j]);
  return out;
}

void SetModelMatrices(Renderer& renderer, std::span<const Matrix3x4TF> matrices) {
  renderer.constants.vertexFloats.SetValues(
      ConstantLayer::kBase, vertex_register::kWorld,
      std::span(reinterpret_cast<const Vector4F*>(matrices.data()), 3 * matrices.size()));
}

}  // namespace varur::d3d9
