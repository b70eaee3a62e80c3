#include "media/d3d9/model_lists.h"

#include <algorithm>
#include <vector>

#include "media/d3d9/model_buffers.h"
#include "media/d3d9/model_matrices.h"
#include "media/d3d9/model_memory_vertices.h"
#include "media/d3d9/model_outline.h"
#include "media/d3d9/model_shaders.h"
#include "media/d3d9/model_stages.h"
#include "media/d3d9/model_textures.h"
#include "media/model/packed_matrices.h"
#include "media/model/shader_choice.h"
#include "media/model/skinning.h"
#include "media/model/vertex_layouts.h"

namespace varur::d3d9 {
namespace {

constexpr DrawState& state = GetDrawState();

// One draw a batch of as many instances as the list's pack count.
void DrawPacked(Renderer& renderer, const ModelRecord& model, int l, INT baseVertex, int indexCount, int firstIndex) {
  const ModelBaseTriangleList& list = model.base->lists[static_cast<std::size_t>(l)];
  if (!PackedBatchesFit(list, static_cast<int>(kShaderMatrices))) return;
  ForEachPackedBatch(model, l, [&](int batch, std::span<const Matrix3x4TF> matrices) {
    SetModelMatrices(renderer, matrices);
    renderer.PrepareDraw(kModelLayers);
    renderer.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, baseVertex, 0,
                                          static_cast<UINT>(list.vertexCount * batch), static_cast<UINT>(firstIndex),
                                          static_cast<UINT>(indexCount / 3 * batch));
  });
}

}  // namespace

bool DrawModelListByShader(Renderer& renderer, MeshDraw& draw, ModelRecord& model, const MeshRecords& records, int l,
                           bool outline, float width) {
  const ModelBaseTriangleList& list = model.base->lists[static_cast<std::size_t>(l)];
  const std::optional<int> group = ModelShaderGroupOf(renderer, model, list);
  if (!group) return false;
  // The vertex shader's number: the back end's digits of the lights, the fog, the shadow maps and the pass, and the
  // mesh's of its highlight, its normal map and its bone group. The program and the declaration are read from it;
  // what else it says reaches the program as constants.
  const bool bump = records.baseMaterial.normalMapLayers > 0;
  const int fogDigit = state.fog.enabled ? static_cast<int>(std::to_underlying(state.fog.mode)) : 0;
  const int number = (outline ? (fogDigit + 192) * 40 + (bump ? 160 : 0) : draw.numbers.vertex) + 320 * *group;
  const int numberedGroup = number / 320 % 3;
  const bool outlinePass = number / 3840 == 2;
  const ModelVertexKind kind = ModelVertexKind::FromIndex(list.buffer->kind);
  const bool bumped = number / 160 % 2 != 0 && kind.bump;
  IDirect3DVertexShader9* const ours = renderer.shaders.ModelVertex(renderer.device, numberedGroup, outlinePass);
  IDirect3DVertexShader9* vertex = ours;
  IDirect3DPixelShader9* userPixel = nullptr;
  if (!vertex || !BindModelUserShaders(vertex, userPixel)) return false;
  IDirect3DPixelShader9* pixel = nullptr;
  FogMode fog = static_cast<FogMode>(number / 40 % 4);
  bool perPixel = false;
  if (!userPixel) {
    // Where the light changes from one pixel to the next, the pair that lights each pixel, if the device has it, by
    // VL with the list's group (without the normal map where the vertices carry no tangent) and by PL.
    if (vertex == ours && !outline && ModelLightsEachPixel(renderer, model, records)) {
      int perPixelVertex = draw.numbers.perPixelVertex + 8 * *group;
      if (ReadModelPerPixelVertexNumber(perPixelVertex).bump && !kind.bump) perPixelVertex -= 4;
      IDirect3DVertexShader9* const litVertex = renderer.shaders.ModelLitVertex(renderer.device, perPixelVertex);
      IDirect3DPixelShader9* const litPixel =
          renderer.shaders.ModelLitPixel(renderer.device, draw.numbers.perPixelPixel);
      if (litVertex && litPixel) {
        vertex = litVertex;
        pixel = litPixel;
        perPixel = true;
        fog = static_cast<FogMode>(ReadModelPerPixelVertexNumber(perPixelVertex).fog);
      }
    }
    if (!pixel) pixel = ModelPixelFor(renderer, draw, outline);
    if (!pixel && !state.drawingIntoShadowMap) return false;
  }
  IDirect3DVertexDeclaration9* const declaration =
      renderer.declarations.For(ModelVertex{bumped, static_cast<Skinning>(numberedGroup), std::min(kind.slot, 2)});
  if (!declaration) return false;

  if (!outline) UseModelTextureForm(renderer, draw, model, records, MeshForm::kShader, pixel, perPixel);
  if (outline && pixel) SetShaderOutlinePixels(renderer, draw, pixel);
  // The fog as the number has it: the kinds with programs of their own have none.
  SetModelShaderConstants(renderer, draw, records, outline, width, fog, !userPixel);
  if (userPixel) BindModelUserPixelShader(renderer, draw, userPixel, outline);
  renderer.state.SetVertexDeclaration(declaration);
  renderer.state.SetVertexShader(vertex);
  const ModelTriangleList& own = model.lists[static_cast<std::size_t>(l)];
  IDirect3DVertexBuffer9* const ownVertices = VerticesOf(own.shape.vertices);
  renderer.state.SetVertexBuffer(ownVertices ? ownVertices : VerticesOf(list.buffer->vertices),
                                 static_cast<UINT>(list.buffer->stride));
  renderer.state.SetIndexBuffer(IndicesOf(list.buffer->indices));
  const INT baseVertex = ownVertices ? 0 : list.firstVertex;
  const int indexCount = static_cast<int>(outline ? list.outlineIndices.size() : list.indices.size());
  const int firstIndex = outline ? list.firstOutlineIndex : list.firstIndex;
  const ModelBaseMesh& mesh = model.base->meshes[static_cast<std::size_t>(list.mesh)];
  const ModelFrame& frame = model.frames[static_cast<std::size_t>(mesh.frame)];

  if (model.base->packDraw) {
    DrawPacked(renderer, model, l, baseVertex, indexCount, firstIndex);
    return true;
  }
  const bool relative = ModelMatricesCameraRelative();
  std::vector<Matrix3x4TF> matrices;
  if (*group == 0) {
    matrices.push_back(ModelMatrixForDevice(frame.localToWorld, relative));
  } else {
    // A list whose bones do not fit the registers would read matrices that are not its own.
    if (list.bones.size() > kShaderMatrices) return true;
    for (int k = 0; k < static_cast<int>(list.bones.size()); ++k)
      matrices.push_back(ModelMatrixForDevice(ListBoneMatrix(model, l, k), relative));
  }
  SetModelMatrices(renderer, matrices);
  // The matrices above take the vertices into view space already.
  if (relative) renderer.scene.SetShaderViewMatrix(MatrixF::Identity());
  renderer.PrepareDraw(kModelLayers);
  renderer.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, baseVertex, 0, static_cast<UINT>(list.vertexCount),
                                        static_cast<UINT>(firstIndex), static_cast<UINT>(indexCount / 3));
  if (relative) renderer.scene.SetShaderViewMatrix(state.transforms.view.single);
  return true;
}

void DrawModelList(Renderer& renderer, MeshDraw& draw, ModelRecord& model, const MeshRecords& records, int l) {
  ModelBaseTriangleList& list = model.base->lists[static_cast<std::size_t>(l)];
  if (static_cast<int>(list.type) > 3 || list.indices.empty() || list.vertexCount <= 0) return;
  if (DrawModelListByShader(renderer, draw, model, records, l, false, 0)) return;
  const ModelBaseMesh& mesh = model.base->meshes[static_cast<std::size_t>(list.mesh)];
  if (mesh.texCoordSets > 6) return;  // the fixed-function vertex has no room for more
  UseModelTextureForm(renderer, draw, model, records, MeshForm::kFixed);
  const ProcessorVertexLayout layout{mesh.texCoordSets};
  const auto drawAt = [&](const Matrix3x4TF* instance) {
    MatrixF world;
    TrackedVector<std::byte>* const vertices = AssembleModelVertices(draw, model, l, records.Kind(), world, instance);
    renderer.scene.SetWorldMatrix(world);
    renderer.state.SetVertexShader(nullptr);
    renderer.state.SetFVF(layout.Fvf());
    renderer.PrepareDraw(kBaseLayer);
    renderer.device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(list.vertexCount),
                                            static_cast<UINT>(list.indices.size() / 3), list.indices.data(),
                                            D3DFMT_INDEX16, vertices->data(), static_cast<UINT>(layout.Size()));
    renderer.state.ForgetBuffers();
  };
  ForEachPlacement(model, list, mesh.frame, drawAt);
}

}  // namespace varur::d3d9
