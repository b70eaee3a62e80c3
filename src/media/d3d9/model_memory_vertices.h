// The vertices that a model list is drawn from on the fixed-function path: assembled in memory from the mesh's
// colours and coordinates, placed or skinned on the processor, and toon-lit where the material is toon.
#pragma once

#include "media/base/tracked.h"
#include "media/d3d9/model_mesh_draw.h"
#include "media/model/model_records.h"

namespace varur::d3d9 {

// The list's vertices in memory, skinned, shaped and toon-lit as the material needs; `world` takes the matrix they
// are to be drawn by. A packed instance of a rigid list is placed by its own matrix.
TrackedVector<std::byte>* AssembleModelVertices(const MeshDraw& draw, ModelRecord& model, int l, MaterialKind kind,
                                                MatrixF& world, const Matrix3x4TF* instance = nullptr);

// Without shaders each packed instance of a rigid list is a draw of its own, placed by its own matrix; any other
// list is drawn once (null).
template <typename Draw>
void ForEachPlacement(const ModelRecord& model, const ModelBaseTriangleList& list, int frame, Draw draw) {
  const ModelBaseRecord& base = *model.base;
  if (!base.packDraw || list.type != ModelVertexType::kRigid) {
    draw(nullptr);
    return;
  }
  const auto stride = static_cast<std::size_t>(base.matricesPerInstance);
  std::size_t entry = static_cast<std::size_t>(frame) + static_cast<std::size_t>(base.boneMatrixCount);
  for (int j = 0; j < model.packInstanceCount && entry < model.packMatrices.size(); ++j, entry += stride)
    draw(&model.packMatrices[entry]);
}

}  // namespace varur::d3d9
