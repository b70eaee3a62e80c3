/*
 * Moves a triangle list's vertices by their bones on the processor. For each vertex the bone
 * matrices are summed by weight into one 3x4 matrix, which transforms the position and rotates the
 * normal. The source is either the shared base records or the Model's shape-blended copy, and the
 * sum is made in float or double as the draw state asks. A separate check tells whether the bones
 * change lengths, because the normals written here are not brought back to unit length. The model
 * is only read.
 */
#include "media/model/skinning.h"

#include <type_traits>
#include <vector>

#include "media/graphics/draw_state.h"

namespace varur {
namespace {

// Starts a weighted sum that AddScaled continues. The translation column is weighted like the
// rest.
template <typename T>
Matrix3x4T<T> Scaled(const Matrix3x4T<T>& m, T scale) {
  Matrix3x4T<T> out;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) out.m[i][j] = m.m[i][j] * scale;
  return out;
}

template <typename T>
void AddScaled(Matrix3x4T<T>& sum, const Matrix3x4T<T>& m, T scale) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) sum.m[i][j] += m.m[i][j] * scale;
}

// The translation is in the fourth column and the point counts as having a fourth coordinate of 1.
template <typename T>
Vector3<T> Transformed(const Matrix3x4T<T>& m, Vector3<T> p) {
  return {m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z + m.m[0][3],
          m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z + m.m[1][3],
          m.m[2][0] * p.x + m.m[2][1] * p.y + m.m[2][2] * p.z + m.m[2][3]};
}

// Leaves the translation out, as a direction has no place. Any scale in the matrix stays in the
// result.
template <typename T>
Vector3<T> Rotated(const Matrix3x4T<T>& m, Vector3<T> d) {
  return {m.m[0][0] * d.x + m.m[0][1] * d.y + m.m[0][2] * d.z, m.m[1][0] * d.x + m.m[1][1] * d.y + m.m[1][2] * d.z,
          m.m[2][0] * d.x + m.m[2][1] * d.y + m.m[2][2] * d.z};
}

template <typename T>
VectorF ToFloat(Vector3<T> v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// A frame entry is not a matrix number itself; bonePointers turns it into one. The reference
// points into the Model, so callers may keep its address while boneMatrices stays as it is.
const Matrix3x4TD& FrameBone(const ModelRecord& model, int frame, int entry) {
  const int matrix = model.frames[static_cast<std::size_t>(frame)].bonePointers[static_cast<std::size_t>(entry)];
  return model.boneMatrices[static_cast<std::size_t>(matrix)];
}

}  // namespace

// The product applies a first and then b. If a moves x by 1 and b doubles it, the translation
// becomes 2 * 1 + 0 = 2, and x = 3 goes to 2 * 3 + 2 = 8, the same as (3 + 1) * 2.
Matrix3x4TD MultiplyMatrix3x4TD(const Matrix3x4TD& a, const Matrix3x4TD& b) {
  Matrix3x4TD out;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) out.m[i][j] = b.m[i][0] * a.m[0][j] + b.m[i][1] * a.m[1][j] + b.m[i][2] * a.m[2][j];
    // The unstored bottom row counts as 0 0 0 1, which is why b's own translation is added in this
    // column alone.
    out.m[i][3] = b.m[i][0] * a.m[0][3] + b.m[i][1] * a.m[1][3] + b.m[i][2] * a.m[2][3] + b.m[i][3];
  }
  return out;
}

VectorD TransformByMatrix3x4(const Matrix3x4TD& m, VectorD point) { return Transformed(m, point); }

VectorD RotateByMatrix3x4(const Matrix3x4TD& m, VectorD direction) { return Rotated(m, direction); }

// The Model's copy counts only for a shape-target mesh and only once it covers every base record;
// until a blend has filled it, the base positions are used.
std::span<const PositionRecord> SourcePositionsOf(const ModelRecord& model, int list) {
  const ModelBaseTriangleList& base = model.base->lists[static_cast<std::size_t>(list)];
  const TrackedVector<PositionRecord>& own = model.lists[static_cast<std::size_t>(list)].positions;
  if (model.base->meshes[static_cast<std::size_t>(base.mesh)].shapeTarget && own.size() >= base.positions.size())
    return own;
  return base.positions;
}

// Two tables lie between a list's bone and its matrix: if bones[2] is 7 and the frame's
// bonePointers[7] is 31, bone 2 uses boneMatrices[31].
const Matrix3x4TD& ListBoneMatrix(const ModelRecord& model, int list, int bone) {
  const ModelBaseTriangleList& base = model.base->lists[static_cast<std::size_t>(list)];
  const int frame = model.base->meshes[static_cast<std::size_t>(base.mesh)].frame;
  return FrameBone(model, frame, base.bones[static_cast<std::size_t>(bone)]);
}

namespace {

// A matrix as the frame holds it in the precision asked for: as it is, or rounded to floats.
template <typename T>
decltype(auto) InPrecision(const Matrix3x4TD& m) {
  if constexpr (std::is_same_v<T, double>) {
    return (m);
  } else {
    return Matrix3x4TDToF(m);
  }
}

// The weighted sum is made in T, from matrices and weights in T.
template <typename T>
void SkinIn(const ModelRecord& model, int listIndex, std::span<SkinnedVertex> out, std::span<const VectorF> positions) {
  // The output must have room for vertexCount entries, as it is indexed without a check.
  const ModelBaseTriangleList& list = model.base->lists[static_cast<std::size_t>(listIndex)];
  const std::span<const PositionRecord> source = SourcePositionsOf(model, listIndex);
  const int frame = model.base->meshes[static_cast<std::size_t>(list.mesh)].frame;
  const int slots = list.type == ModelVertexType::kEightBone ? 8 : 4;
  const auto frameBone = [&](int entry) -> decltype(auto) { return InPrecision<T>(FrameBone(model, frame, entry)); };
  const auto listBone = [&](int bone) -> decltype(auto) {
    return InPrecision<T>(ListBoneMatrix(model, listIndex, bone));
  };

  for (int vertex = 0; vertex < list.vertexCount; ++vertex) {
    const PositionRecord& record = source[static_cast<std::size_t>(vertex)];
    Matrix3x4T<T> m;
    if (list.type == ModelVertexType::kFreeBone) {
      // The influences form one flat table with a fixed number per vertex: at 3 each, those of
      // vertex 5 start at 15.
      const auto influences =
          std::span(list.influences)
              .subspan(static_cast<std::size_t>(vertex) * static_cast<std::size_t>(list.maxInfluences),
                       static_cast<std::size_t>(list.maxInfluences));
      // A negative bone ends a vertex's influences, so one in first place means that no bone moves
      // it.
      if (influences.empty() || influences[0].bone < 0) {
        m = {};
      } else if (influences[0].weight == 1.0f) {
        m = frameBone(influences[0].bone);
      } else {
        m = Scaled<T>(frameBone(influences[0].bone), influences[0].weight);
        // A zero weight is stepped over without ending the list, unlike a negative bone.
        for (std::size_t i = 1; i < influences.size() && influences[i].bone >= 0; ++i) {
          if (influences[i].weight != 0.0f) AddScaled<T>(m, frameBone(influences[i].bone), influences[i].weight);
        }
      }
    } else if (record.weights[0] == 1.0f) {
      m = listBone(record.bones[0]);
    } else {
      // The weights are used as stored and not scaled to a sum of 1. With 0.75 and 0.25 on bones
      // that move x by 4 and 8, the vertex moves by 3 + 2 = 5.
      m = Scaled<T>(listBone(record.bones[0]), record.weights[0]);
      for (int slot = 1; slot < slots; ++slot) {
        const float weight = record.weights[static_cast<std::size_t>(slot)];
        // The weight is tested before the bone is looked up, so the bone number of an unused slot
        // is never followed.
        if (weight != 0.0f) AddScaled<T>(m, listBone(record.bones[static_cast<std::size_t>(slot)]), weight);
      }
    }
    // Positions from the caller replace the records' own only when there is exactly one per
    // vertex; an empty span or another count leaves the records in use. Normals come from the
    // records either way.
    const bool blended = positions.size() == static_cast<std::size_t>(list.vertexCount);
    const VectorF position = blended ? positions[static_cast<std::size_t>(vertex)] : record.position;
    const Vector3<T> normal{record.normal.x, record.normal.y, record.normal.z};
    out[static_cast<std::size_t>(vertex)] = {ToFloat(Transformed(m, Vector3<T>{position.x, position.y, position.z})),
                                             ToFloat(Rotated(m, normal))};
  }
}

}  // namespace

void SkinListVertices(const ModelRecord& model, int listIndex, std::span<SkinnedVertex> out,
                      std::span<const VectorF> positions) {
  // Double keeps the matrices and the sum exact for longer; the vertices written are floats in
  // both cases.
  if (GetDrawState().doublePrecisionMatrices) {
    SkinIn<double>(model, listIndex, out, positions);
  } else {
    SkinIn<float>(model, listIndex, out, positions);
  }
}

// Measures the squared length of each matrix column, which is what a unit axis becomes. A scale of
// 1.0004 gives about 1.0008 and passes, while 1.001 gives 1.002001 and needs normalizing. No
// matrices at all means no.
bool NeedsNormalizing(std::span<const Matrix3x4TD* const> matrices) {
  for (const Matrix3x4TD* const m : matrices) {
    for (int axis = 0; axis < 3; ++axis) {
      const double length =
          m->m[0][axis] * m->m[0][axis] + m->m[1][axis] * m->m[1][axis] + m->m[2][axis] * m->m[2][axis];
      if (static_cast<float>(length) < 0.999f || length > 1.001) return true;
    }
  }
  return false;
}

bool ListBonesNeedNormalizing(const ModelRecord& model, int listIndex) {
  const ModelBaseTriangleList& list = model.base->lists[static_cast<std::size_t>(listIndex)];
  const int frame = model.base->meshes[static_cast<std::size_t>(list.mesh)].frame;
  std::vector<const Matrix3x4TD*> matrices;
  if (list.type == ModelVertexType::kFreeBone) {
    // A free-bone list is judged by the frame's whole bone table rather than by the bones it uses,
    // so a scaled bone elsewhere in the frame can also make the answer true.
    const auto& table = model.frames[static_cast<std::size_t>(frame)].bonePointers;
    for (std::size_t entry = 0; entry < table.size(); ++entry)
      matrices.push_back(&FrameBone(model, frame, static_cast<int>(entry)));
  } else {
    // The other lists have a bone table of their own, so only those matrices count.
    for (int bone = 0; bone < static_cast<int>(list.bones.size()); ++bone)
      matrices.push_back(&ListBoneMatrix(model, listIndex, bone));
  }
  return NeedsNormalizing(matrices);
}

}  // namespace varur
