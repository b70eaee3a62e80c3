#include "media/d3d9/model_outline.h"

#include <algorithm>

#include "media/d3d9/model_lists.h"
#include "media/d3d9/model_material.h"
#include "media/d3d9/model_memory_vertices.h"
#include "media/d3d9/model_stages.h"
#include "media/d3d9/model_textures.h"
#include "media/graphics/blend_table.h"
#include "media/model/default_graphs.h"
#include "media/model/mesh_material.h"

namespace varur::d3d9 {
namespace {

// An outline's colour is its own, never premultiplied, so it blends as a plain one where its mesh's images are.
BlendMode OutlineBlendMode(BlendMode mesh) {
  switch (mesh) {
    case BlendMode::kPremultipliedAlpha: return BlendMode::kAlpha;
    case BlendMode::kPremultipliedAdd: return BlendMode::kAdd;
    default: return mesh;
  }
}

// The outline pass takes its mesh's alpha test, opacity and blend, unlit and without a highlight, and culls the front
// faces of every list, whatever the mesh culls.
void SetOutlineMaterial(Renderer& renderer, const MeshDraw& draw) {
  renderer.scene.SetLightingEnable(false);
  renderer.state.SetRasterizer(draw.fill, CullMode::kClockwise);
  renderer.state.SetRenderState(D3DRS_SPECULARENABLE, FALSE);
  SetModelBlend(
      renderer, draw,
      {.alphaTest = draw.blend.alphaTest, .equation = BlendRowFor(OutlineBlendMode(draw.blendMode)).equation});
}

// The fixed-function path colours an outline by its vertices, faded as its mesh.
void SetOutlineStages(Renderer& renderer, const MeshDraw& draw) {
  StageProgram program{{.color = {D3DTOP_SELECTARG1, D3DTA_DIFFUSE}, .alpha = {D3DTOP_SELECTARG1, D3DTA_DIFFUSE}}};
  AddFactorStages(program, OutlineBlendMode(draw.blendMode), draw.factor);
  renderer.state.SetStageProgram(program);
}

void DrawOutlineAt(Renderer& renderer, MeshDraw& draw, ModelRecord& model, int l, const ModelMaterial& material,
                   float width, const Matrix3x4TF* instance) {
  ModelBaseTriangleList& list = model.base->lists[static_cast<std::size_t>(l)];
  const ModelBaseMesh& mesh = model.base->meshes[static_cast<std::size_t>(list.mesh)];
  MatrixF world;
  // The normal pass may be off, so the vertices are made here too.
  const TrackedVector<std::byte>& vertices =
      *AssembleModelVertices(draw, model, l, MaterialKind::kPlain, world, instance);
  const ProcessorVertexLayout layout{mesh.texCoordSets};
  const auto channel = [](float value) {
    return static_cast<D3DCOLOR>(std::clamp(static_cast<int>(value * 255), 0, 255));
  };
  const D3DCOLOR color = 0xFF000000 | channel(material.outlineColor.red) << 16 |
                         channel(material.outlineColor.green) << 8 | channel(material.outlineColor.blue);
  struct OutlineVertex {
    VectorF position;
    D3DCOLOR color;
  };
  // Kept with the list like its processor vertices, and written again by every outline.
  TrackedVector<std::byte>& outline = list.outlineVertices;
  outline.resize(static_cast<std::size_t>(list.vertexCount) * sizeof(OutlineVertex));
  for (int v = 0; v < list.vertexCount; ++v) {
    const std::byte* const at = vertices.data() + static_cast<std::size_t>(layout.Size() * v);
    Put(outline.data() + sizeof(OutlineVertex) * static_cast<std::size_t>(v),
        OutlineVertex{Get<VectorF>(at + layout.kPosition) + Get<VectorF>(at + layout.kNormal) * width, color});
  }
  SetOutlineStages(renderer, draw);
  renderer.scene.SetWorldMatrix(world);
  renderer.state.SetVertexShader(nullptr);
  renderer.state.SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  renderer.PrepareDraw(kBaseLayer);
  renderer.device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(list.vertexCount),
                                          static_cast<UINT>(list.outlineIndices.size() / 3), list.outlineIndices.data(),
                                          D3DFMT_INDEX16, outline.data(), sizeof(OutlineVertex));
  renderer.state.ForgetBuffers();
}

// The outline of one list.
void DrawOutline(Renderer& renderer, MeshDraw& draw, ModelRecord& model, const MeshRecords& records, int l,
                 float width) {
  const ModelBaseTriangleList& list = model.base->lists[static_cast<std::size_t>(l)];
  if (static_cast<int>(list.type) > 3 || list.outlineIndices.empty() || list.vertexCount <= 0) return;
  if (DrawModelListByShader(renderer, draw, model, records, l, true, width)) return;
  const ModelBaseMesh& mesh = records.baseMesh;
  if (mesh.texCoordSets > 6) return;
  ForEachPlacement(model, list, mesh.frame, [&](const Matrix3x4TF* instance) {
    DrawOutlineAt(renderer, draw, model, l, records.material, width, instance);
  });
}

}  // namespace

void DrawModelOutlines(Renderer& renderer, MeshDraw& draw, ModelRecord& model, const MeshRecords& records,
                       int listIndex) {
  const float width = ModelOutlineWidth(records.frame, records.material);
  SetOutlineMaterial(renderer, draw);
  const ModelBaseMesh& mesh = records.baseMesh;
  for (int i = 0; i < mesh.listCount; ++i) {
    if (listIndex < 0 || i == listIndex) DrawOutline(renderer, draw, model, records, mesh.firstList + i, width);
  }
}

void SetShaderOutlinePixels(Renderer& renderer, const MeshDraw& draw, IDirect3DPixelShader9* pixel) {
  std::array<IDirect3DBaseTexture9*, 1> white{GraphTexture(ModelNoTextureGraph(0))};
  SetModelPixelConstants(renderer, draw, OutlineBlendMode(draw.blendMode), {}, {}, false);
  renderer.state.SetPixelShader(pixel, white);
  renderer.state.SetSampler(0, kClampedLinear);
  WriteModelColors(renderer, true);
}

}  // namespace varur::d3d9
