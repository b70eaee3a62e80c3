/*
 * Draws the triangle lists of one mesh as indexed draws, for the normal or the outline pass.
 * DrawModelLists takes a list through a fixed order: index range, programs, parameters, buffers,
 * matrices, then Issue. A packed list leaves the last two steps to DrawPacked, which repeats them
 * for each batch, while an unpacked free-bone list is skinned into its part of the shared vertex
 * buffer. Constants are only edited on the way and are committed in Issue, so a list's matrices
 * have to be in place before it.
 */
#include "media/d3d11/model_lists.h"

#include <new>
#include <utility>
#include <vector>

#include "media/base/buffer.h"
#include "media/d3d11/model_buffers.h"
#include "media/d3d11/model_matrices.h"
#include "media/d3d11/model_shader_setup.h"
#include "media/model/mesh_material.h"
#include "media/model/packed_matrices.h"
#include "media/model/skinning.h"
#include "media/model/vertex_layouts.h"

namespace varur::d3d11 {
namespace {

constexpr DrawState& state = GetDrawState();

void Issue(Renderer& renderer, int indexCount, int firstIndex, int baseVertex) {
  renderer.constants.Commit(renderer.Context(), renderer.state);
  BindModelConstants(renderer);
  renderer.Context().DrawIndexed(static_cast<UINT>(indexCount), static_cast<UINT>(firstIndex), baseVertex);
  ++state.drawCallCount;
}

// The processor skins a free-bone list once per mesh draw, for both passes, into the list's own copy of its
// vertices, which is made at its first draw and kept.
// False when there was no memory for it: the list is then left out rather than drawn as it was before.
bool SkinOnProcessor(Renderer& renderer, const ModelRecord& model, int l) {
  // The list belongs to the base record, not to the model, so the vertices and the device buffer
  // keep the pose of whichever model was skinned into them last.
  ModelBaseTriangleList& list = model.base->lists[static_cast<std::size_t>(l)];
  const int stride = list.buffer->stride;
  TrackedBuffer<SkinnedVertex> skinned;
  if (!skinned.Allocate(static_cast<std::size_t>(list.vertexCount))) return false;
  try {
    list.processorVertices.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(list.vertexCount));
  } catch (const std::bad_alloc&) {
    return false;
  }
  SkinListVertices(model, l, {skinned.data(), skinned.size()},
                   model.lists[static_cast<std::size_t>(l)].shape.positions);
  const ModelVertexKind kind = ModelVertexKind::FromIndex(list.buffer->kind);
  std::byte* const bytes = list.processorVertices.data();
  for (int v = 0; v < list.vertexCount; ++v) {
    const SkinnedVertex& vertex = skinned.data()[v];
    // Position and normal come from the skinned vertex; whatever else the source holds is taken
    // from the base record.
    ModelVertexSource source = ModelVertexSourceOf(*model.base, list, v, 0, vertex.position);
    source.normal.normal = vertex.normal;
    WriteModelVertex(ModelLayout::kDirect3D11, kind, source, bytes + static_cast<std::size_t>(v * stride));
  }
  // The box is in bytes of the shared buffer. With firstVertex 100, 50 vertices and a stride of 32
  // it runs from 3200 to 4800, so the vertices of neighbouring lists are not touched.
  const D3D11_BOX box{static_cast<UINT>(list.firstVertex * stride),
                      0,
                      0,
                      static_cast<UINT>((list.firstVertex + list.vertexCount) * stride),
                      1,
                      1};
  renderer.Context().UpdateSubresource(BufferOf(list.buffer->vertices), 0, &box, bytes, 0, 0);
  return true;
}

void DrawPacked(Renderer& renderer, const ModelRecord& model, int l, int indexCount, int firstIndex, int baseVertex) {
  // Lists of more matrices than a draw can take are left out.
  if (!PackedBatchesFit(model.base->lists[static_cast<std::size_t>(l)], kModelMatrixCount)) return;
  ForEachPackedBatch(model, l, [&](int batch, std::span<const Matrix3x4TF> matrices) {
    UploadModelBones(renderer, matrices);
    // One draw covers the whole batch by reading a longer index range: 36 indices and a batch of 4
    // read 144 from firstIndex. The index buffer therefore has to hold the list's copies one after
    // another.
    Issue(renderer, indexCount * batch, firstIndex, baseVertex);
  });
}

}  // namespace

void DrawModelLists(Renderer& renderer, MeshDraw& draw, ModelRecord& model, int meshIndex, int listIndex,
                    ModelParams& params, bool outline) {
  const ModelBaseRecord& base = *model.base;
  const ModelBaseMesh& baseMesh = base.meshes[static_cast<std::size_t>(meshIndex)];
  const int frameIndex = baseMesh.frame;
  const ModelFrame& frame = model.frames[static_cast<std::size_t>(frameIndex)];
  const MeshRecords records = ModelMeshRecords(model, meshIndex);
  renderer.state.SetTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);

  for (int i = 0; i < baseMesh.listCount; ++i) {
    if (listIndex >= 0 && i != listIndex) continue;
    const int l = baseMesh.firstList + i;
    const ModelBaseTriangleList& list = base.lists[static_cast<std::size_t>(l)];
    ModelTriangleList& own = model.lists[static_cast<std::size_t>(l)];
    if (!list.buffer || !list.buffer->vertices || static_cast<int>(list.type) > 3) continue;
    const int indexCount = static_cast<int>(outline ? list.outlineIndices.size() : list.indices.size());
    if (indexCount == 0) continue;
    const int firstIndex = outline ? list.firstOutlineIndex : list.firstIndex;

    const ModelVertexKind kind = ModelVertexKind::FromIndex(list.buffer->kind);
    // A rigid list of a packed model is drawn by the four-bone programs, one matrix an instance.
    const bool packed = base.packDraw && list.type != ModelVertexType::kFreeBone;
    const int shaderType = packed && list.type == ModelVertexType::kRigid ? 1 : static_cast<int>(list.type);
    // This also writes the list's own part of `params`, so the upload has to come after it. What
    // the caller put there, such as the ambient term, stays for the next list. A refusal skips
    // this list alone.
    if (!BindListShaders(renderer, draw, records, shaderType, kind, outline, params)) continue;
    UploadModelParams(renderer, params);
    renderer.state.SetIndexBuffer(BufferOf(list.buffer->indices), DXGI_FORMAT_R16_UINT);
    ID3D11Buffer* const vertices = own.shape.vertices ? BufferOf(own.shape.vertices) : BufferOf(list.buffer->vertices);
    // The device adds this to each index. The same indices thus serve the shared buffer, where the
    // list begins at firstVertex, and a shape's own buffer, where it begins at 0.
    const int baseVertex = own.shape.vertices ? 0 : list.firstVertex;
    renderer.state.SetVertexBuffer(vertices, static_cast<UINT>(list.buffer->stride));

    // Packed matrices are uploaded as ForEachPackedBatch gives them, without the camera-relative
    // step below, so the view constants stay as they are.
    if (packed) {
      DrawPacked(renderer, model, l, indexCount, firstIndex, baseVertex);
      continue;
    }
    const bool relative = ModelMatricesCameraRelative();
    switch (list.type) {
      case ModelVertexType::kRigid:
        renderer.constants.transform.Edit().world = ModelMatrixForDevice(frame.localToWorld, relative);
        break;
      case ModelVertexType::kFreeBone:
        // Skinning has already placed these vertices by their bones, so no further world transform
        // may be applied.
        renderer.constants.transform.Edit().world = MatrixToMatrix3x4T(MatrixF::Identity());
        // The outline pass draws the vertices that the normal pass has just skinned, and skins
        // them itself only when that pass is off. The `continue` leaves the switch and goes on
        // with the next list.
        if ((!outline || model.normalPassOff) && !SkinOnProcessor(renderer, model, l)) continue;
        break;
      default: {
        // A list whose bones do not fit the buffer would read matrices that are not its own.
        if (list.bones.size() > static_cast<std::size_t>(kModelMatrixCount)) continue;
        // Place k holds the list's own bone k, not a frame number of the model.
        std::vector<Matrix3x4TF> bones;
        bones.reserve(list.bones.size());
        for (int k = 0; k < static_cast<int>(list.bones.size()); ++k)
          bones.push_back(ModelMatrixForDevice(ListBoneMatrix(model, l, k), relative));
        UploadModelBones(renderer, bones);
      }
    }
    // The matrices above take the vertices into view space already.
    const bool viewless = relative && list.type != ModelVertexType::kFreeBone;
    if (viewless) renderer.constants.transform.Edit().view = MatrixToMatrix3x4T(MatrixF::Identity());
    Issue(renderer, indexCount, firstIndex, baseVertex);
    // The constants outlast this draw, so the view is put back for whatever still needs it, such
    // as a free-bone list that follows.
    if (viewless) renderer.constants.transform.Edit().view = MatrixToMatrix3x4T(state.transforms.view.single);
  }
}

void UploadModelParams(Renderer& renderer, const ModelParams& params) { renderer.constants.modelParams.Set(params); }

void BindModelConstants(Renderer& renderer) {
  // The parameters travel apart from the constants that Commit sends. Issue calls this for every
  // draw, so slot 4 holds the present list's values in both stages.
  ID3D11Buffer* const params = renderer.constants.modelParams.Upload(renderer.Context());
  renderer.Context().VSSetConstantBuffers(4, 1, &params);
  renderer.Context().PSSetConstantBuffers(4, 1, &params);
}

}  // namespace varur::d3d11
