/*
 * Serves the model system as its drawing device and lends the same state to lit vertices.
 * SetupDrawState prepares lights, fog, transforms and depth for a model and keeps its fill, bias
 * and anisotropy in `draw_`. DrawMesh adds the material and textures of one mesh to the same
 * `draw_` and runs the two passes, and EndDraw gives the scene its own matrices back. The single
 * static painter looks up the current renderer at each draw call and draws nothing without one.
 */
#include "media/d3d11/model_painter.h"

#include <algorithm>

#include "media/d3d11/backend.h"
#include "media/d3d11/lit_vertices.h"
#include "media/d3d11/model_buffers.h"
#include "media/d3d11/model_lists.h"
#include "media/d3d11/model_material.h"
#include "media/d3d11/model_mesh_draw.h"
#include "media/d3d11/model_outline.h"
#include "media/d3d11/model_textures.h"
#include "media/d3d11/renderer.h"
#include "media/graphics/camera.h"
#include "media/graphics/lights.h"
#include "media/model/mesh_material.h"
#include "media/model/model_system.h"
#include "media/model/texture_coords.h"

namespace varur::d3d11 {
namespace {

constexpr DrawState& state = GetDrawState();

// Draws a mesh in its two passes; the material, the textures, the programs, the lists and the outlines each have
// their own file.
class ModelPainter final : public ModelDevice {
 public:
  ModelLayout Layout() const override { return ModelLayout::kDirect3D11; }
  bool TakesModelBuffers() const override { return CurrentRenderer() != nullptr; }

  std::unique_ptr<DeviceObject> CreateBuffer(BufferUse use, std::span<const std::byte> bytes, std::uint32_t) override {
    Renderer* const renderer = CurrentRenderer();
    return renderer ? CreateModelBuffer(*renderer, use, bytes) : nullptr;
  }

  bool UpdateBuffer(DeviceObject& buffer, std::span<const std::byte> bytes) override {
    Renderer* const renderer = CurrentRenderer();
    if (!renderer) return false;
    UpdateModelBuffer(*renderer, buffer, bytes);
    return true;
  }

  void SetupDrawState(const ModelRecord& model) override {
    Renderer* const renderer = Ready();
    if (!renderer) return;
    // Earlier 2D or 3D work that is still batched must go out before the lights, fog and depth
    // test change under it.
    FlushDrawBatch();
    ApplyLightsToDevice();
    ApplyFogEnableToDevice();
    renderer->scene.SetFog(state.fog);
    if (!state.transforms.applied3D) ApplyPending3DTransforms(false);
    // The lists write their own world matrices into the constants, so the DrawState's world no
    // longer counts as applied.
    state.transforms.worldApplied = false;
    renderer->BindDrawTargets();
    renderer->state.SetDepthTest({model.zEnable, model.zWriteEnable, model.zFunction});
    draw_.fill = model.wireframe ? FillMode::kWireframe : FillMode::kSolid;
    draw_.depthBias = model.depthBias;
    // A model's 0 becomes 1 and its 64 becomes 16, the most that Direct3D 11 takes.
    draw_.anisotropy = std::clamp(model.maxAnisotropy, 1, D3D11_MAX_MAXANISOTROPY);
    state.settingsChanged = true;
  }

  void DrawMesh(ModelRecord& model, int meshIndex, int listIndex) override {
    Renderer* const renderer = Ready();
    if (!renderer) return;
    const MeshRecords records = ModelMeshRecords(model, meshIndex);
    // This stands before the texture work, so an invisible mesh binds nothing and draws neither
    // pass.
    if (!SetModelMaterial(*renderer, draw_, model, records)) return;
    BindModelTextures(*renderer, draw_, model, records.material, records.Kind());
    BindSurfaceMaps(*renderer, draw_, &model, &records.baseMaterial);
    // Emptying comes after the mesh's images and maps are bound, when it is known which slots were
    // named. The user's textures follow it, so that it cannot take them out again.
    EmptyUnnamedSlots(*renderer, draw_);
    BindUserTextures(*renderer, draw_);
    const std::optional<MatrixF> coords = ModelTextureMatrix(model, records.frame, records.material, true);
    // Without a matrix the transform is switched off and the identity stands in its place.
    renderer->scene.SetTextureCoordMatrix(coords.has_value(), coords.value_or(MatrixF::Identity()));

    // What does not depend on the list; the shader choice fills in the rest for each.
    ModelParams params;
    params.modes[3] = draw_.textured ? 1 : 0;
    params.ambientTerm = draw_.ambientTerm;
    params.surface = SurfaceParams(draw_, draw_.rule);
    // The normal pass changes `params` list by list. The outline pass then takes it by value, and
    // its lists write their own parts anew.
    if (!model.normalPassOff) DrawModelLists(*renderer, draw_, model, meshIndex, listIndex, params, false);
    DrawModelOutlines(*renderer, draw_, model, records, meshIndex, listIndex, params);
  }

  void EndDraw() override {
    if (Renderer* const renderer = CurrentRenderer()) {
      // The lists and DrawMesh have replaced these two matrices in the renderer; later drawing
      // expects the DrawState's.
      renderer->scene.SetWorldMatrix(state.transforms.world.single);
      renderer->scene.SetTextureCoordMatrix(state.transforms.useTextureCoord, state.transforms.textureCoord);
    }
    state.settingsChanged = true;
  }

  void SetPerPixelLighting(bool on) { draw_.perPixelLighting = on; }

  // The objects of the renderer that is going away.
  void Forget() { madeFor_ = nullptr; }

  int DrawLit(std::span<const LitVertex> vertices, int graph) {
    Renderer* const renderer = Ready();
    return renderer ? DrawLitVerticesWith(*renderer, draw_, vertices, graph) : -1;
  }

 private:
  Renderer* Ready() {
    Renderer* const renderer = CurrentRenderer();
    if (!renderer) return nullptr;
    // The feature level is looked at once for each renderer, not at each draw.
    if (madeFor_ != renderer) {
      Forget();
      madeFor_ = renderer;
      // Below feature level 10 there are too few interpolators for lighting by the pixel on request.
      if (renderer->device.FeatureLevel() < D3D_FEATURE_LEVEL_10_0) draw_.perPixelLighting = false;
    }
    return renderer;
  }

  Renderer* madeFor_ = nullptr;
  MeshDraw draw_;
};

ModelPainter painter;

}  // namespace

void StartModelPainter() { SetModelDevice(&painter); }

void StopModelPainter() {
  // The models' vertex buffers were made on the device, so they are let go before the painter is
  // withdrawn.
  ReleaseAllModelVertexBuffers();
  painter.Forget();
  // Another device registered in the meantime is left in place.
  if (GetModelDevice() == &painter) SetModelDevice(nullptr);
}

void SetModelPerPixelLighting(bool on) { painter.SetPerPixelLighting(on); }

int DrawLitVertices(std::span<const LitVertex> vertices, int graph) { return painter.DrawLit(vertices, graph); }

}  // namespace varur::d3d11
