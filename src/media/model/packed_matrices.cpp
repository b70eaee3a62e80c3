/*
 * Picks out of the Model's pack matrix array the matrices that one draw of a list needs. Instances
 * lie there in blocks of matricesPerInstance entries, bone matrices first and frame matrices after
 * them. ForEachPackedBatch calls GatherPackedMatrices once for a batch, and the output vector is
 * refilled on each call.
 */
#include "media/model/packed_matrices.h"

#include <algorithm>

namespace varur {

int PackedMatricesPerInstance(const ModelBaseTriangleList& list) {
  return list.type == ModelVertexType::kRigid ? 1 : static_cast<int>(list.bones.size());
}

bool PackedBatchesFit(const ModelBaseTriangleList& list, int capacity) {
  const int perInstance = PackedMatricesPerInstance(list);
  // The product is taken in 64 bits so that it cannot overflow an int. A skinned list without
  // bones does not fit.
  return perInstance > 0 && list.packCount > 0 && static_cast<long long>(list.packCount) * perInstance <= capacity;
}

void GatherPackedMatrices(const ModelRecord& model, int l, int first, int count, std::vector<Matrix3x4TF>& out) {
  const ModelBaseRecord& base = *model.base;
  const ModelBaseTriangleList& list = base.lists[static_cast<std::size_t>(l)];
  const int frameIndex = base.meshes[static_cast<std::size_t>(list.mesh)].frame;
  const ModelFrame& frame = model.frames[static_cast<std::size_t>(frameIndex)];
  const auto entryOf = [&](long long entry) {
    return entry >= 0 && static_cast<std::size_t>(entry) < model.packMatrices.size()
               ? model.packMatrices[static_cast<std::size_t>(entry)]
               : Matrix3x4TF{};
  };
  out.clear();
  // A rigid list reads its frame's matrix of each block, which comes after the block's bone matrices.
  const bool rigid = list.type == ModelVertexType::kRigid;
  const long long stride = base.matricesPerInstance;
  long long block = static_cast<long long>(first) * stride;
  for (int j = 0; j < count; ++j, block += stride) {
    if (rigid) {
      // With blocks of 10 entries, 6 of them bones, frame 2 of instance 3 is entry 30 + 2 + 6 =
      // 38.
      out.push_back(entryOf(block + frameIndex + base.boneMatrixCount));
      continue;
    }
    // A bone is looked up in two steps: the list's number selects one of the frame's bone
    // pointers, and that is the offset within the block.
    for (const int bone : list.bones) {
      const auto pointer = static_cast<std::size_t>(bone);
      out.push_back(pointer < frame.bonePointers.size() ? entryOf(block + frame.bonePointers[pointer]) : Matrix3x4TF{});
    }
  }
}

}  // namespace varur
