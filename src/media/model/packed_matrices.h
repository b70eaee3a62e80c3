// The matrices of a packed model's draws, gathered alike for both devices: a list's index range holds pack-count
// copies of its indices, and copy j of one draw is moved by the matrices of instance j of its batch.
#pragma once

#include <concepts>
#include <span>
#include <vector>

#include "media/base/matrix.h"
#include "media/model/model_records.h"

namespace varur {

// Matrices one instance of the list needs: one for a rigid list, its bone count for a skinned one.
int PackedMatricesPerInstance(const ModelBaseTriangleList& list);

// Whether the matrices of a whole batch fit the `capacity` that one draw can carry. A list that does not fit is left
// out, as its copies would read matrices that are not theirs.
bool PackedBatchesFit(const ModelBaseTriangleList& list, int capacity);

// The matrices of `count` instances from instance `first` on, instance after instance, each with
// PackedMatricesPerInstance matrices: a rigid list's frame matrix of each instance's block, a skinned list's bones
// in the list's order. An entry that the Model's pack matrix array does not hold is the zero matrix, which folds that
// copy to a point, so every drawn copy has its own matrices and none repeats what an earlier batch left behind.
void GatherPackedMatrices(const ModelRecord& model, int list, int first, int count, std::vector<Matrix3x4TF>& out);

// Calls draw(instances, matrices) once per draw of the list: batches of the list's pack count until the Model's
// pack instance count is drawn (100 at a pack count of 30 are 30, 30, 30 and 10).
template <std::invocable<int, std::span<const Matrix3x4TF>> Draw>
void ForEachPackedBatch(const ModelRecord& model, int list, Draw draw) {
  const int packCount = model.base->lists[static_cast<std::size_t>(list)].packCount;
  if (packCount <= 0) return;
  std::vector<Matrix3x4TF> matrices;
  for (int first = 0; first < model.packInstanceCount; first += packCount) {
    const int batch = std::min(model.packInstanceCount - first, packCount);
    GatherPackedMatrices(model, list, first, batch, matrices);
    draw(batch, std::span<const Matrix3x4TF>(matrices));
  }
}

}  // namespace varur
