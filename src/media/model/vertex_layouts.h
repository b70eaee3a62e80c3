// The 54 kinds into which triangle lists are sorted for the device buffers, and the vertex layouts of both back ends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "media/model/model_device.h"
#include "media/model/model_records.h"

namespace varur {

enum class VertexGroup : int { kRigid = 0, kFourBone = 1, kEightBone = 2 };

struct ModelVertexKind {
  VertexGroup group = VertexGroup::kRigid;
  bool bump = false;  // carries a tangent and a binormal
  int slot = 0;       // Direct3D 9's texture-coordinate sets; always 2 on Direct3D 11

  constexpr int Index() const { return slot + kModelTexCoordSlots * ((bump ? 1 : 0) + 2 * static_cast<int>(group)); }
  static constexpr ModelVertexKind FromIndex(int index) {
    return {static_cast<VertexGroup>(index / (2 * kModelTexCoordSlots)), index / kModelTexCoordSlots % 2 != 0,
            index % kModelTexCoordSlots};
  }
};

// None for a list that no device buffer can hold.
std::optional<ModelVertexKind> ModelVertexKindOf(ModelLayout layout, const ModelBaseRecord& base,
                                                 const ModelBaseTriangleList& list);
int ModelVertexStride(ModelLayout layout, ModelVertexKind kind);
int GetModelVertexStrideD3D11(bool bump, VertexGroup group);
// 0 for the kinds that Direct3D 9 draws through a vertex declaration.
std::uint32_t ModelVertexFvf(ModelLayout layout, ModelVertexKind kind);

// Everything that one device vertex is made of, in the terms of the source data.
struct ModelVertexSource {
  VectorF position;
  FrameNormal normal;
  std::uint32_t diffuse = 0;  // 0xAARRGGBB
  std::uint32_t specular = 0;
  std::span<const std::array<float, 2>> sets;  // the mesh's
  std::array<std::uint8_t, 8> bones{};         // device bone numbers: three registers to a matrix
  std::array<float, 8> weights{};
};

// Writes one vertex of the kind and returns the bytes after it.
std::byte* WriteModelVertex(ModelLayout layout, ModelVertexKind kind, const ModelVertexSource& source, std::byte* out);

// The source of list vertex `vertex`, of packed copy `copy`, with the position from `position`.
ModelVertexSource ModelVertexSourceOf(const ModelBaseRecord& base, const ModelBaseTriangleList& list, int vertex,
                                      int copy, VectorF position);

}  // namespace varur
