// Skinning on the processor, and the products of 3 x 4 matrices that the mesh drawing makes in double precision.
#pragma once

#include <span>

#include "media/base/matrix.h"
#include "media/model/model_records.h"

namespace varur {

// The transform that applies a first and b second. A row of the 3 x 4 form is a column of the transform.
Matrix3x4TD MultiplyMatrix3x4TD(const Matrix3x4TD& a, const Matrix3x4TD& b);
VectorD TransformByMatrix3x4(const Matrix3x4TD& m, VectorD point);
VectorD RotateByMatrix3x4(const Matrix3x4TD& m, VectorD direction);

struct SkinnedVertex {
  VectorF position;
  VectorF normal;
};

// The records that a list's vertices start from: a shape target's blended copy, or the base's.
std::span<const PositionRecord> SourcePositionsOf(const ModelRecord& model, int list);

// The list's bone matrix k: what the frame's bone table entry for the list's bone k points to.
const Matrix3x4TD& ListBoneMatrix(const ModelRecord& model, int list, int bone);

// One vertex per list vertex, weighted by its bones. The weights are taken as they are: a first weight of exactly 1
// takes that bone alone, and the others add only where they are not 0. Normals are not made unit length again. The
// sums are made in doubles under the draw state's double-precision switch, else in floats from the matrices as floats.
// Shape-blended positions, one per list vertex, take the place of the records' where they are given.
void SkinListVertices(const ModelRecord& model, int list, std::span<SkinnedVertex> out,
                      std::span<const VectorF> positions = {});

// Whether any axis of a matrix's 3 x 3 part is far enough from unit length that lit normals need normalising.
bool NeedsNormalizing(std::span<const Matrix3x4TD* const> matrices);
// The same for the matrices that skin a list: a free-bone list's whole bone table, else the list's own bones.
bool ListBonesNeedNormalizing(const ModelRecord& model, int list);

}  // namespace varur
