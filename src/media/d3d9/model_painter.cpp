#include "media/d3d9/model_painter.h"

#include <algorithm>

#include "media/d3d9/backend.h"
#include "media/d3d9/model_buffers.h"
#include "media/d3d9/model_lists.h"
#include "media/d3d9/model_material.h"
#include "media/d3d9/model_mesh_draw.h"
#include "media/d3d9/model_outline.h"
#include "media/d3d9/model_textures.h"
#include "media/d3d9/renderer.h"
#include "media/graphics/camera.h"
#include "media/graphics/lights.h"
#include "media/model/mesh_material.h"
#include "media/model/model_device.h"
#include "media/model/model_system.h"

namespace varur::d3d9 {
namespace {

constexpr DrawState& state = GetDrawState();

// Material kinds 1 to 8 are not lit by the device.
constexpr int kLastUnlitKind = 8;

// Draws a mesh in its two passes; the material, the lists and the outlines each have their own file.
class ModelPainter final : public ModelDevice {
 public:
  ModelLayout Layout() const override { return ModelLayout::kDirect3D9; }
  // Without shader model 2.0 every list is drawn from memory; with it the rigid ones at least come from the device.
  bool TakesModelBuffers() const override {
    const Renderer* const renderer = CurrentRenderer();
    return renderer && renderer->device.HighestShaderModel() >= ShaderModel::k2;
  }
  // The lists that only a vertex shader can read.
  bool TakesDeclaredKinds() const override {
    const Renderer* const renderer = CurrentRenderer();
    return renderer && renderer->shaders.InUse();
  }

  std::unique_ptr<DeviceObject> CreateBuffer(BufferUse use, std::span<const std::byte> bytes,
                                             std::uint32_t fvf) override {
    Renderer* const renderer = CurrentRenderer();
    return renderer ? CreateModelBuffer(*renderer, use, bytes, fvf) : nullptr;
  }

  bool UpdateBuffer(DeviceObject& buffer, std::span<const std::byte> bytes) override {
    return UpdateModelBuffer(buffer, bytes);
  }

  void SetupDrawState(const ModelRecord& model) override {
    Renderer* const renderer = CurrentRenderer();
    if (!renderer) return;
    FlushDrawBatch();
    ApplyLightsToDevice();
    if (!state.transforms.applied3D) ApplyPending3DTransforms(false);
    state.transforms.worldApplied = false;
    // For any pixel shader of the draw: whether the Model multiplies by alpha, and the colour offset of the moment.
    const ColorF offset = ToColorF(state.colorOffset);
    renderer->constants.pixelFloats.Set(pixel_register::kColorOffset,
                                        {model.multiplyAlpha ? 1.0f : 0.0f, offset.red, offset.green, offset.blue});
    if (!renderer->BindDrawTargets()) return;
    StateCache& cache = renderer->state;
    cache.SetDepth({model.zEnable, model.zWriteEnable, model.zFunction, model.depthBias});
    cache.SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    cache.SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    cache.SetVertexShader(nullptr);
    renderer->scene.SetFog(state.fog);
    draw_.fill = model.wireframe ? FillMode::kWireframe : FillMode::kSolid;
    draw_.anisotropy = std::max(model.maxAnisotropy, 1);
    state.settingsChanged = true;
  }

  void DrawMesh(ModelRecord& model, int meshIndex, int listIndex) override {
    Renderer* const renderer = CurrentRenderer();
    if (!renderer) return;
    const MeshRecords records = ModelMeshRecords(model, meshIndex);
    const ModelBaseMesh& baseMesh = records.baseMesh;
    const MaterialKind kind = records.Kind();
    if (!SetModelMaterial(*renderer, draw_, model, records)) return;

    // Toon materials are lit here, so the device must not light them again; the kinds after them draw unlit.
    if (kind != MaterialKind::kPlain && static_cast<int>(kind) <= kLastUnlitKind)
      renderer->scene.SetLightingEnable(false);
    // The textures are set for the path of the first list, and again only where a list takes the other.
    draw_.form = MeshForm::kNone;
    if (!model.normalPassOff) {
      for (int i = 0; i < baseMesh.listCount; ++i) {
        if (listIndex < 0 || i == listIndex) DrawModelList(*renderer, draw_, model, records, baseMesh.firstList + i);
      }
    }
    if (DrawsModelOutline(model, records)) DrawModelOutlines(*renderer, draw_, model, records, listIndex);
    // Whatever the material switched off, the library's switch holds again.
    renderer->scene.SetLightingEnable(state.lighting);
  }

  void EndDraw() override {
    if (Renderer* const renderer = CurrentRenderer()) {
      renderer->state.SetVertexShader(nullptr);
      WriteModelColors(*renderer, true);
      renderer->scene.SetShaderViewMatrix(state.transforms.view.single);
      renderer->scene.SetWorldMatrix(state.transforms.world.single);
      renderer->scene.SetTextureTransform(state.transforms.useTextureCoord, state.transforms.textureCoord,
                                          kAllSamplers);
    }
    state.transforms.worldApplied = false;
    state.settingsChanged = true;
  }

 private:
  MeshDraw draw_;
};

ModelPainter painter;

}  // namespace

void StartModelPainter() { SetModelDevice(&painter); }

void StopModelPainter() {
  ReleaseAllModelVertexBuffers();
  if (GetModelDevice() == &painter) SetModelDevice(nullptr);
}

}  // namespace varur::d3d9
