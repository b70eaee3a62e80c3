/*
 * Narrows double-precision model matrices to the floats of the shader constants, after taking them
 * into view space where that is asked for.
 */
#include "media/d3d11/model_matrices.h"

#include <algorithm>

#include "media/graphics/draw_state.h"
#include "media/model/skinning.h"

namespace varur::d3d11 {
namespace {

constexpr DrawState& state = GetDrawState();

Matrix3x4TF ToFloat(const Matrix3x4TD& m) {
  Matrix3x4TF out;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) out.m[i][j] = static_cast<float>(m.m[i][j]);
  return out;
}

}  // namespace

bool ModelMatricesCameraRelative() {
  return state.doublePrecisionMatrices && std::ranges::none_of(state.shadowMaps, [](int map) { return map != 0; });
}

Matrix3x4TF ModelMatrixForDevice(const Matrix3x4TD& matrix, bool cameraRelative) {
  if (!cameraRelative) return ToFloat(matrix);
  // Narrowing comes last: a model at 100000003 seen from 100000000 gives exactly 3, while floats
  // of that size lie 8 apart.
  return ToFloat(MultiplyMatrix3x4TD(matrix, MatrixToMatrix3x4T(state.transforms.view.exact)));
}

void UploadModelBones(Renderer& renderer, std::span<const Matrix3x4TF> matrices) {
  // The copy takes all it is given, so callers keep the count within kModelMatrixCount.
  if (!matrices.empty()) std::ranges::copy(matrices, renderer.constants.modelMatrices.Edit().begin());
}

}  // namespace varur::d3d11
