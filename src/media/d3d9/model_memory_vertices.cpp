/*
 * Builds a list's vertices for drawing from memory, in a byte buffer that the list keeps between
 * draws. Colours and coordinates are copied when the buffer is sized, while positions and normals
 * are written on every call. Toon lighting runs last, once both are in place.
 */
#include "media/d3d9/model_memory_vertices.h"

#include <algorithm>
#include <vector>

#include "media/d3d9/model_matrices.h"
#include "media/d3d9/model_stages.h"
#include "media/model/skinning.h"
#include "media/model/toon_lighting.h"

namespace varur::d3d9 {

TrackedVector<std::byte>* AssembleModelVertices(const MeshDraw& draw, ModelRecord& model, int l, MaterialKind kind,
                                                MatrixF& world, const Matrix3x4TF* instance) {
  ModelBaseTriangleList& list = model.base->lists[static_cast<std::size_t>(l)];
  const ModelBaseMesh& mesh = model.base->meshes[static_cast<std::size_t>(list.mesh)];
  const ProcessorVertexLayout layout{std::min(mesh.texCoordSets, 6)};
  const auto size = static_cast<std::size_t>(layout.Size());
  TrackedVector<std::byte>& vertices = list.processorVertices;
  // The size alone tells whether the buffer is filled, so colours or coordinates that change in
  // the mesh later are not picked up here while the vertex count and the layout stay the same.
  if (vertices.size() != size * static_cast<std::size_t>(list.vertexCount)) {
    vertices.assign(size * static_cast<std::size_t>(list.vertexCount), std::byte{});
    for (int v = 0; v < list.vertexCount; ++v) {
      std::byte* const at = vertices.data() + size * static_cast<std::size_t>(v);
      const MeshVertex& source =
          mesh.vertices[static_cast<std::size_t>(list.meshVertices[static_cast<std::size_t>(v)])];
      Put(at + layout.kDiffuse, source.diffuse);
      Put(at + layout.kSpecular, source.specular);
      for (int set = 0; set < layout.sets; ++set) {
        const auto& uv = source.texCoords[static_cast<std::size_t>(set)];
        // A set takes 16 bytes, so set 2 starts 32 bytes after kSets.
        Put(at + layout.kSets + 16 * static_cast<std::size_t>(set), std::array<float, 4>{uv[0], uv[1], 1, 1});
      }
    }
  }

  const bool rigid = list.type == ModelVertexType::kRigid;
  const ModelFrame& frame = model.frames[static_cast<std::size_t>(mesh.frame)];
  // Skinning has already placed the vertices of a list that is not rigid, so a world matrix would
  // move them twice; `instance` counts for rigid lists alone.
  world = !rigid ? MatrixF::Identity() : instance ? Matrix3x4TToMatrixF(*instance) : ModelFrameWorld(frame);
  std::vector<SkinnedVertex> placed(static_cast<std::size_t>(list.vertexCount));
  if (rigid) {
    const std::span<const PositionRecord> records = SourcePositionsOf(model, l);
    for (int v = 0; v < list.vertexCount; ++v)
      placed[static_cast<std::size_t>(v)] = {records[static_cast<std::size_t>(v)].position,
                                             records[static_cast<std::size_t>(v)].normal};
  } else {
    SkinListVertices(model, l, placed);
  }
  // The colours stay as they are stored: unlit, the device colours each vertex by them.
  for (int v = 0; v < list.vertexCount; ++v) {
    std::byte* const at = vertices.data() + size * static_cast<std::size_t>(v);
    Put(at + layout.kPosition, placed[static_cast<std::size_t>(v)].position);
    Put(at + layout.kNormal, placed[static_cast<std::size_t>(v)].normal);
  }
  // Skinned normals are made unit length again only where a bone matrix scales them.
  if (IsToon(kind))
    LightToonVertices(model, list, layout, rigid ? &world : nullptr, !rigid && ListBonesNeedNormalizing(model, l),
                      draw.colors);
  // This is the list's own buffer, so the next call for the same list overwrites it: draw one
  // placement before assembling another.
  return &vertices;
}

}  // namespace varur::d3d9
