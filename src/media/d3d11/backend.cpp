/*
 * Carries out the device-independent drawing interface with Direct3D 11. DeviceBackend holds the
 * renderer, and most overrides hand it to a free function through Call, or pass new values to its
 * scene constants through Scene. Settings live in the shared DrawState as well, which outlasts a
 * device: LoadDrawState copies them into a new renderer at start-up and after a reset. A null
 * renderer_ means that there is no device, and overrides that touch it directly test for that
 * first.
 */
#include "media/d3d11/backend.h"

#include "filter_shaders.h"
#include "media/d3d11/copy_pass.h"
#include "media/d3d11/draw_2d.h"
#include "media/d3d11/draw_targets.h"
#include "media/d3d11/filter_pass.h"
#include "media/d3d11/handle_objects.h"
#include "media/d3d11/mask_pass.h"
#include "media/d3d11/model_painter.h"
#include "media/d3d11/read_back.h"
#include "media/graphics/camera.h"
#include "media/graphics/device_backend.h"
#include "media/graphics/system.h"
#include "media/graphics/texture_upload.h"
#include "media/model/model_system.h"

namespace varur::d3d11 {
namespace {

constexpr DrawState& state = GetDrawState();

// Pixel centres lie at halves. Points and spans sit a little inside their pixels' corners.
constexpr DeviceConventions kConventions{.point = {0.1f, 0.1f},
                                         .filledSpan = {{0.1f, 0.2f}, {0.1f, 0.2f}},
                                         .ringSpan = {{0.1f, 0.1f}, {0.1f, 0.1f}},
                                         .line = {0.5f, 0.5f},
                                         .pullsLineStart = true,
                                         .blendUvFirst = true,
                                         .gridSteps = GridSteps::kAdded,
                                         .texelArithmetic = TexelArithmetic::kReciprocal};

constexpr int kShaderModelLevel = 500;

constexpr UploadFailures kUploadFailures{
    .mainThread =
        u"テクスチャに画像を転送するためのメモリの確保に失敗しました[Graphics_D3D11_Texture_SetupCommonBuffer]",
    .ownOneLevel =
        u"テクスチャに画像を転送するためのメモリの確保に失敗しました[Graphics_D3D11_UploadImageToGraph_NoMipMapBlt]"};

void WriteProjection(Renderer& renderer) {
  // Writes both matrices together, so that a change of the draw area and a change of the
  // projection can share this function.
  TransformConstants& transform = renderer.constants.transform.Edit();
  transform.drawArea = TransposeMatrix(state.transforms.drawAreaInverse.single);
  transform.projection = TransposeMatrix(DeviceProjection());
}

// Gives a new device what the DrawState holds.
void LoadDrawState(Renderer& renderer) {
  SceneConstants& scene = renderer.scene;
  // The setters of the backend pass on single changes as they happen; a new renderer has seen none
  // of them, so the values are read back from the shared state here.
  scene.SetWorldMatrix(state.transforms.world.single);
  scene.SetViewMatrix(state.transforms.view.single);
  scene.SetTextureCoordMatrix(state.transforms.useTextureCoord, state.transforms.textureCoord);
  scene.SetLightingEnable(state.lighting);
  scene.SetMaterial(state.material, state.globalAmbient);
  scene.SetFog(state.fog);
  scene.UpdateShadowMapMatrices();
  WriteProjection(renderer);
  renderer.drawArea = state.clip;
  UpdateDrawTargets(renderer);
}

class Direct3D11Backend final : public DeviceBackend<Renderer>, public TrackedObject {
 public:
  Direct3D11Backend() : DeviceBackend(kConventions) {}
  // Runs before the base class is destroyed, so the painter stops while the renderer_ member still
  // exists.
  ~Direct3D11Backend() override { d3d11::StopModelPainter(); }

  int SetupDeviceDefaults() override { return Call(LoadDrawState); }
  int FinishStartUp() override {
    RebuildAllModelVertexBuffers(false);  // of the bases that outlived a change of the screen mode
    return ClearDrawTarget(std::nullopt);
  }
  int ShaderModelLevel() const override { return renderer_ ? kShaderModelLevel : 0; }

  int ResetDevice() override {
    // The old device goes before the new one is made. Restoring and rebuilding come after
    // Initialize because they put their objects on the new device. Only a failed Initialize gives
    // -1.
    ReleaseDevice();
    if (Initialize() < 0) return -1;
    // What cannot be had again is logged, and the caller goes by whether the device is there.
    RestoreOnNewDevice(LoadDrawState);
    RebuildAllModelVertexBuffers(false);
    return 0;
  }

  void TakeFullScreen() override { SetFullScreen(true); }
  void LeaveFullScreen() override { SetFullScreen(false); }

  // It is made with the device.
  void PrepareSubBackBuffer() override {}
  // A device that the driver has taken away, as when it is updated or fails, is made anew in the same mode, with
  // everything that was on it.
  int Present() override {
    // The result of the flip counts only if the device was not removed. After a removal the answer
    // is whether a device exists again, so a successful reset gives 0 even if the flip failed.
    const int shown = Call(ScreenFlip);
    if (!renderer_ || !renderer_->removed) return shown;
    ResetDeviceKeepMode();
    return IsDeviceCreated() ? 0 : -1;
  }
  // Where that failed, it is tried again once the window is active again.
  void CheckDeviceLost() override {
    // A renderer that is still there is left alone, even if its device was removed: Present deals
    // with that case.
    if (!renderer_) ResetDeviceKeepMode();
  }

  int CreateTextures(GraphOriginalImage& image) override { return Call(CreateGraphTextures, image); }
  bool AcceptsCompressed(const GraphOriginalImage& image, BlockCode code) const override {
    const DXGI_FORMAT format = FormatOfBlocks(code);
    // Blocks can be used as they are only if the texture for this image has exactly their format.
    // Without the test for DXGI_FORMAT_UNKNOWN, a block code with no format could match an image
    // format that has none either.
    return renderer_ && format != DXGI_FORMAT_UNKNOWN && renderer_->formats.For(image.format) == format;
  }
  int TransferImage(const GraphRecord& graph, const ImageTransfer& transfer) override {
    // Turns the success of the upload into the 0 or -1 of this interface; having no device counts
    // as a failure.
    return renderer_ && UploadImageToGraph(graph, transfer, renderer_->uploadBuffer, kUploadFailures) ? 0 : -1;
  }
  int FillGraph(const GraphRecord& graph, Rgba color) override {
    // Works on the first piece of the image only, and front() needs at least one piece to exist. A
    // piece without a texture object gives -1.
    const TextureObject* const object = ObjectOf(graph.image->pieces.front());
    return object ? Call(FillTarget, object->texture.AsTarget(), color, std::nullopt) : -1;
  }
  int CopyRect(const DeviceSurface& source, const Rect& rect, const GraphRecord& target, Point to) override {
    const TextureObject* const object = ObjectOf(target.image->pieces.front());
    return object ? Call(CopyRectToTexture, source, rect, object->texture, to) : -1;
  }
  std::optional<BaseImage> LockPixels(const DeviceSurface& source, const Rect& rect) override {
    // The qualifier picks the free function. Inside the class the bare name would find this member
    // instead, here and in the other overrides that share a name with their function.
    return renderer_ ? d3d11::LockPixels(*renderer_, source, rect) : std::nullopt;
  }
  void UnlockPixels() override { Call(d3d11::UnlockPixels); }

  // The surface is not passed on. UpdateDrawTargets gets just the renderer, so the new target must
  // already be stored where it looks. The same call therefore serves slots, the depth buffer and
  // the mask.
  int SetDrawTarget(const DeviceSurface&) override { return Call(UpdateDrawTargets); }
  int SetRenderTargetSlot(int, const DeviceSurface&) override { return Call(UpdateDrawTargets); }
  void ApplyDepthBuffer() override { Call(UpdateDrawTargets); }
  int ApplyDrawArea() override {
    // The clip rectangle is kept in two forms: as a rectangle in the renderer, and within the
    // matrix that WriteProjection uploads. Both must change together.
    if (renderer_) renderer_->drawArea = state.clip;
    return Call(WriteProjection);
  }
  int ClearDrawTarget(std::optional<Rect> area) override { return Call(ClearDrawScreen, area); }

  void ApplyProjectionMatrix() override { Call(WriteProjection); }
  // Takes the fog from the shared state, which must be up to date before the call; the matrix and
  // light setters below use their arguments.
  void ApplyFog() override { Scene(&SceneConstants::SetFog, state.fog); }
  void SetWorldMatrix(const MatrixF& matrix) override { Scene(&SceneConstants::SetWorldMatrix, matrix); }
  void SetViewMatrix(const MatrixF& matrix) override { Scene(&SceneConstants::SetViewMatrix, matrix); }
  void SetTextureCoordMatrix(bool enabled, const MatrixF& matrix, int) override {
    Scene(&SceneConstants::SetTextureCoordMatrix, enabled, matrix);
  }
  void SetLightingEnable(bool enabled) override { Scene(&SceneConstants::SetLightingEnable, enabled); }
  void SetLightParams(int slot, const LightParams& light) override { Scene(&SceneConstants::SetLight, slot, light); }
  void SetLightEnable(int slot, bool enabled) override { Scene(&SceneConstants::SetLightEnable, slot, enabled); }

  int CreateShader(ShaderRecord& shader) override { return Call(CreateShaderObject, shader); }
  int CreateBuffer(BufferRecord& buffer) override { return Call(CreateBufferObject, buffer); }
  int UploadBufferRange(BufferRecord& buffer, int first, int count) override {
    return Call(UpdateBufferRange, buffer, first, count);
  }
  int CreateShadowMap(ShadowMapRecord& map) override { return Call(CreateShadowMapTextures, map); }
  // They are bound anew for each draw that reads them.
  void MarkShadowMapsChanged() override {}
  void UploadShadowMapMatrices() override { Scene(&SceneConstants::UpdateShadowMapMatrices); }
  void UploadShadowMapParams() override { Scene(&SceneConstants::UpdateShadowMapParams); }

  std::span<const std::uint32_t> FindFilterShader(std::string_view name) const override {
    // Needs no renderer, so a shader can be looked up before there is a device.
    return filter_code::Find(name);
  }
  int DrawFilterPass(const FilterPass& pass) override { return Call(d3d11::DrawFilterPass, pass); }

  int CreateMaskTextures(const MaskPlane& plane) override { return Call(d3d11::CreateMaskTextures, plane); }
  void ReleaseMaskTextures() override { Call(d3d11::ReleaseMaskTextures); }
  int UpdateMaskTexture(const MaskPlane& plane, const Rect& area) override {
    return Call(d3d11::UpdateMaskTexture, plane, area);
  }
  void ApplyMaskTarget() override { Call(UpdateDrawTargets); }
  // Comes before the masked drawing, and EndMaskedDraw after it: the target is first copied to the
  // work texture, which is composited at the end. Both should get the same area.
  void BeginMaskedDraw(const Rect& area) override { Call(CopyTargetToMaskWork, area); }
  void EndMaskedDraw(const Rect& area) override { Call(CompositeMaskWork, area); }

 private:
  void StartModelPainter() override { d3d11::StartModelPainter(); }
  void StopModelPainter() override { d3d11::StopModelPainter(); }
  void DrawVertices(const DrawSetup& setup, const VertexRun& run) override { Call(Draw2D, setup, run); }

  void SetFullScreen(bool fullScreen) {
    // Without a device the request is dropped, not remembered.
    if (renderer_) renderer_->swapChain.SetFullScreen(fullScreen);
  }
};

}  // namespace

// The caller owns the backend and destroys it through the base pointer, which ends in the
// destructor above and stops the model painter.
std::unique_ptr<Backend> CreateBackend() { return std::unique_ptr<Backend>(new Direct3D11Backend); }

Renderer* CurrentRenderer() { return DeviceBackend<Renderer>::Running(); }

}  // namespace varur::d3d11
