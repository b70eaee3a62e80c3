/*
 * Connects the library's Backend interface to Direct3D 9. Most overrides are thin: they hand their
 * arguments to a free function or to the renderer's SceneState. The Renderer goes away with its
 * device, so renderer_ can be null in between, and the methods here that use it directly check it
 * first. Settings that must outlive a device are kept in the DrawState, from which LoadDrawState
 * fills a new renderer, both at start-up and in ResetDevice. Targets and shadow maps are bound by
 * the draws that use them, which leaves some overrides with nothing to do.
 */
#include "media/d3d9/backend.h"

#include "media/base/async_load.h"
#include "media/base/clock.h"
#include "media/d3d9/draw_2d.h"
#include "media/d3d9/draw_targets.h"
#include "media/d3d9/handle_objects.h"
#include "media/d3d9/mask_pass.h"
#include "media/d3d9/model_painter.h"
#include "media/d3d9/pixel_offsets.h"
#include "media/d3d9/read_back.h"
#include "media/d3d9/screen_flip.h"
#include "media/graphics/camera.h"
#include "media/graphics/device_backend.h"
#include "media/graphics/screen.h"
#include "media/graphics/system.h"
#include "media/input/input.h"
#include "media/model/model_system.h"
#include "media/window/displays.h"
#include "media/window/window.h"

namespace varur::d3d9 {
namespace {

// Refers to the shared DrawState itself and not to a copy, so each read below sees the current
// settings.
constexpr DrawState& state = GetDrawState();

// Gives a new device what the DrawState holds. All else is set by the draw that needs it.
void LoadDrawState(Renderer& renderer) {
  SceneState& scene = renderer.scene;
  const Transforms& transforms = state.transforms;
  scene.SetWorldMatrix(transforms.world.single);
  scene.SetViewMatrix(transforms.view.single);
  scene.SetProjectionMatrix(DeviceProjection());
  // One transform serves every sampler here; SetTextureCoordMatrix can later change a single one.
  scene.SetTextureTransform(transforms.useTextureCoord, transforms.textureCoord, kAllSamplers);
  scene.SetLightingEnable(state.lighting);
  scene.SetMaterial(state.material, state.globalAmbient);
  scene.SetVertexColorSources(true, true);
  scene.SetFog(state.fog);
  scene.UpdateShadowMapMatrices();
  // The renderer keeps its own copy of the clip rectangle, which ApplyDrawArea must renew whenever
  // the DrawState's changes.
  renderer.drawArea = state.clip;
}

class Direct3D9Backend final : public DeviceBackend<Renderer>, public TrackedObject {
 public:
  Direct3D9Backend() : DeviceBackend(DefaultConventions()) {}
  // The d3d9 prefix picks the free function. The member of the same name does no more than call
  // it.
  ~Direct3D9Backend() override { d3d9::StopModelPainter(); }

  int SetupDeviceDefaults() override { return Call(LoadDrawState); }
  int FinishStartUp() override {
    CalibratePixelOffset(*this, conventions_);
    RebuildAllModelVertexBuffers(false);  // of the bases that outlived a change of the screen mode
    return 0;
  }
  // The level is the shader version times 100. It is 0 without a device or while shaders are not
  // in use, and any model other than k3 counts as 200.
  int ShaderModelLevel() const override {
    if (!renderer_ || !renderer_->shaders.InUse()) return 0;
    return renderer_->shaders.Model() == ShaderModel::k3 ? 300 : 200;
  }

  // A lost device is not reset but replaced, together with the library that made it.
  int ResetDevice() override {
    // The old device has to go before Initialize makes the next one. If that fails, the back end
    // stays without a device and -1 is returned; CheckDeviceLost tries again later.
    ReleaseDeviceAndDisplays();
    StopInputDevices();
    StartInputDevices();
    if (Initialize() < 0) return -1;
    const int restored = RestoreOnNewDevice([](Renderer& renderer) {
      LoadDrawState(renderer);
      // Sets the flag to the value it already has, so that the setter runs once more with the new
      // renderer in place.
      SetGdiDrawFlag(GetGdiDrawFlag());
    });
    // Done even if the restore reported a failure; the caller still gets the result of the
    // restore.
    RebuildAllModelVertexBuffers(false);
    return restored;
  }

  // Also tries again where no new device could be had the last time.
  void CheckDeviceLost() override {
    // Pending drawing is finished first, while the renderer still exists, because the reset below
    // throws it away.
    if (renderer_) renderer_->FinishDrawing();
    if (!renderer_ || renderer_->device.IsLost()) ResetDeviceKeepMode();
  }
  // LeaveFullScreen gives up the device altogether. Coming back needs no code of its own, since
  // CheckDeviceLost also makes a device where there is none.
  void TakeFullScreen() override { CheckDeviceLost(); }
  void LeaveFullScreen() override { ReleaseDeviceAndDisplays(); }

  void SetDialogBoxMode(bool allowed) override {
    if (!renderer_) return;
    // Drawing that is still held back must reach the device before its mode changes.
    renderer_->FinishDrawing();
    renderer_->device->SetDialogBoxMode(allowed);
  }
  void ReleaseIdleWorkSurfaces() override {
    if (renderer_) renderer_->workSurfaces.ReleaseIdle(GetTickMilliseconds());
  }
  void ReleaseAllWorkSurfaces() override {
    if (renderer_) renderer_->workSurfaces.ReleaseAll();
  }

  void PrepareSubBackBuffer() override {
    // Only exclusive full screen needs the surface; in a window or a borderless full screen the
    // call does nothing.
    if (renderer_ && IsExclusiveFullScreen()) SetupSubBackBuffer(*renderer_);
  }
  int Present() override { return Call(ScreenFlip); }

  int CreateTextures(GraphOriginalImage& image) override { return Call(CreateGraphTextures, image); }
  // Compressed blocks can be taken as they are only if the format chosen for the image uses the
  // very same block code. Otherwise, or without a device, the answer is false.
  bool AcceptsCompressed(const GraphOriginalImage& image, BlockCode code) const override {
    return renderer_ && BlockCodeOf(renderer_->formats.For(image)) == code;
  }
  int TransferImage(const GraphRecord& graph, const ImageTransfer& transfer) override {
    return renderer_ && UploadImageToGraph(graph, transfer, renderer_->uploadBuffer) ? 0 : -1;
  }
  int FillGraph(const GraphRecord& graph, Rgba color) override {
    // Filling is moved to the main thread, so a call from a loading thread is carried out there.
    // TransferImage makes no such move.
    return RunOnMainThread([&] { return Call(d3d9::FillGraph, graph, color); });
  }
  int CopyRect(const DeviceSurface& source, const Rect& rect, const GraphRecord& target, Point to) override {
    return Call(CopyRectToGraph, source, rect, target, to);
  }
  std::optional<BaseImage> LockPixels(const DeviceSurface& source, const Rect& rect) override {
    // The result is empty without a device, so the caller must be ready to get no pixels.
    return renderer_ ? LockPixelsForRead(*renderer_, source, rect) : std::nullopt;
  }
  void UnlockPixels() override { Call(d3d9::UnlockPixels); }

  // Targets are looked up and bound by each draw.
  int SetDrawTarget(const DeviceSurface&) override { return Status(); }
  int SetRenderTargetSlot(int slot, const DeviceSurface&) override {
    // Slot 0 needs nothing but a device. Further slots also need shaders: without them slot 1
    // gives -1 even if the device is there.
    return slot == 0 || state.device.shaders ? Status() : -1;
  }
  void ApplyDepthBuffer() override {}
  void ApplyMaskTarget() override {}
  int ApplyDrawArea() override {
    // Only the copy in the renderer is written; no device call is made for the clip here. The
    // projection is then sent again.
    if (renderer_) renderer_->drawArea = state.clip;
    ApplyProjectionMatrix();
    return Status();
  }
  int ClearDrawTarget(std::optional<Rect> area) override { return Call(d3d9::ClearDrawTarget, area); }

  void ApplyProjectionMatrix() override { Scene(&SceneState::SetProjectionMatrix, DeviceProjection()); }
  void ApplyFog() override { Scene(&SceneState::SetFog, state.fog); }
  void SetWorldMatrix(const MatrixF& matrix) override { Scene(&SceneState::SetWorldMatrix, matrix); }
  void SetViewMatrix(const MatrixF& matrix) override { Scene(&SceneState::SetViewMatrix, matrix); }
  void SetTextureCoordMatrix(bool enabled, const MatrixF& matrix, int sampler) override {
    Scene(&SceneState::SetTextureTransform, enabled, matrix, sampler);
  }
  void SetLightingEnable(bool enabled) override { Scene(&SceneState::SetLightingEnable, enabled); }
  void SetLightParams(int slot, const LightParams& light) override { Scene(&SceneState::SetLight, slot, light); }
  void SetLightEnable(int slot, bool enabled) override { Scene(&SceneState::SetLightEnable, slot, enabled); }

  int CreateShader(ShaderRecord& shader) override { return Call(CreateShaderObject, shader); }
  int CreateBuffer(BufferRecord& buffer) override { return Call(CreateBufferObject, buffer); }
  int UploadBufferRange(BufferRecord& buffer, int first, int count) override {
    return WriteBufferRange(buffer, first, count) ? 0 : -1;
  }
  int CreateShadowMap(ShadowMapRecord& map) override { return Call(CreateShadowMapObjects, map); }
  // They are bound anew for each draw that reads them.
  void MarkShadowMapsChanged() override {}
  void UploadShadowMapMatrices() override { Scene(&SceneState::UpdateShadowMapMatrices); }
  void UploadShadowMapParams() override { Scene(&SceneState::UpdateShadowMapParams); }

  std::span<const std::uint32_t> FindFilterShader(std::string_view name) const override {
    // An empty span stands for no device.
    return renderer_ ? renderer_->shaders.FilterCode(name) : std::span<const std::uint32_t>();
  }
  int DrawFilterPass(const FilterPass& pass) override { return Call(d3d9::DrawFilterPass, pass); }

  int CreateMaskTextures(const MaskPlane& plane) override { return Call(d3d9::CreateMaskTextures, plane); }
  void ReleaseMaskTextures() override { Call(d3d9::ReleaseMaskTextures); }
  int UpdateMaskTexture(const MaskPlane& plane, const Rect& area) override {
    return Call(d3d9::UpdateMaskTexture, plane, area);
  }
  void BeginMaskedDraw(const Rect& area) override { Call(CopyTargetToMaskWork, area); }
  void EndMaskedDraw(const Rect& area) override { Call(CompositeMaskWork, area); }

 private:
  void DrawVertices(const DrawSetup& setup, const VertexRun& run) override { Call(Draw2D, setup, run); }
  RotationAnchor SnapToPixels(PointF center, Size size, bool scaled) const override {
    return SnapToPixelCenters(center, size, scaled);
  }

  // Without the prefix these two would call themselves without end.
  void StartModelPainter() override { d3d9::StartModelPainter(); }
  void StopModelPainter() override { d3d9::StopModelPainter(); }

  // The result for calls that have nothing to do: success as long as there is a device.
  int Status() const { return renderer_ ? 0 : -1; }

  // The next device looks at the displays again, and sees a monitor or a mode that changed meanwhile.
  void ReleaseDeviceAndDisplays() {
    ReleaseDevice();
    ReleaseDisplayTable();
  }
};

}  // namespace

std::unique_ptr<Backend> CreateBackend() { return std::unique_ptr<Backend>(new Direct3D9Backend); }

Renderer* CurrentRenderer() { return DeviceBackend<Renderer>::Running(); }

}  // namespace varur::d3d9
