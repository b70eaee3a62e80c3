// The one way from the graphics system to a graphics device.
//
// The DrawState is already changed when a back end is told of it, so most calls carry no values. Those that create or
// fill (CreateTextures, TransferImage, FillGraph, CreateShader) may come on a loading thread; all others come on the
// main thread. Results are 0, or -1 on failure or without a device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "media/base/matrix.h"
#include "media/graphics/device_handles.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/filters/filter_pass.h"
#include "media/graphics/graph_record.h"
#include "media/graphics/graph_transfer.h"
#include "media/graphics/lights.h"
#include "media/graphics/mask_screen.h"
#include "media/graphics/painter.h"

namespace varur {

// One picture on the device. Rectangles that go with it are in its texture's coordinates.
struct DeviceSurface {
  const GraphRecord* graph = nullptr;  // null is the screen
  const TexturePiece* piece = nullptr;
  int surface = 0;
  int mipLevel = 0;
};

class Backend : public Painter {
 public:
  // Life. A back end is destroyed after every handle, and also after a failed Initialize.

  // Makes the device and fills in DrawState::device. DrawState::backend already points here.
  virtual int Initialize() = 0;
  // Before and after the DrawState has been given its defaults.
  virtual int SetupDeviceDefaults() = 0;
  virtual int FinishStartUp() = 0;
  virtual bool IsDeviceCreated() const = 0;
  virtual int ShaderModelLevel() const = 0;

  // Makes the device anew in the same mode and restores all that was on it. No load is pending.
  virtual int ResetDevice() = 0;
  // The window has become active, in a window or in full screen; or has lost full screen.
  virtual void CheckDeviceLost() {}
  virtual void TakeFullScreen() = 0;
  virtual void LeaveFullScreen() = 0;
  virtual void SetDialogBoxMode(bool /*allowed*/) {}
  virtual void ReleaseIdleWorkSurfaces() {}
  virtual void ReleaseAllWorkSurfaces() {}

  virtual void PrepareSubBackBuffer() = 0;
  virtual int Present() = 0;

  // Textures and pixels.

  // Gives each piece its texture.
  virtual int CreateTextures(GraphOriginalImage& image) = 0;
  // Whether blocks of this kind can go into the image's textures as they are.
  virtual bool AcceptsCompressed(const GraphOriginalImage& image, BlockCode code) const = 0;
  // The rectangle is inside the source and has an area; see SplitTransferAcrossPieces.
  virtual int TransferImage(const GraphRecord& graph, const ImageTransfer& transfer) = 0;
  // These two are asked only for drawable graphs.
  virtual int FillGraph(const GraphRecord& graph, Rgba color) = 0;
  virtual int CopyRect(const DeviceSurface& source, const Rect& rect, const GraphRecord& target, Point to) = 0;
  // A view that stays readable until UnlockPixels.
  virtual std::optional<BaseImage> LockPixels(const DeviceSurface& source, const Rect& rect) = 0;
  virtual void UnlockPixels() = 0;

  // Targets.

  virtual void FlushVertexBatch() = 0;
  // Binds the target of slot 0 with its depth buffer. `previous` may need its multisample surface resolved.
  virtual int SetDrawTarget(const DeviceSurface& previous) = 0;
  virtual int SetRenderTargetSlot(int slot, const DeviceSurface& previous) = 0;
  virtual void ApplyDepthBuffer() = 0;
  virtual void OnTargetAlphaChanged() = 0;
  // The clip rectangle has an area.
  virtual int ApplyDrawArea() = 0;
  virtual int ClearDrawTarget(std::optional<Rect> area) = 0;

  // Draw settings.

  // The bright colour, the blend mode or its parameter has changed; see DrawColor.
  virtual void UpdateDrawColor() = 0;
  virtual void ApplyColorOffset() = 0;
  virtual void ApplyInterpolation() = 0;
  virtual void ApplyMaxAnisotropy() {}
  virtual void ApplyTextureAddress(int samplerOrAll) = 0;
  virtual void ApplyFog() = 0;
  // Null, or a texture graph; its parameters are in the DrawState.
  virtual int SetBlendGraph(const GraphRecord* graph) = 0;

  // Transforms and lights.

  virtual void SetWorldMatrix(const MatrixF& matrix) = 0;
  virtual void SetViewMatrix(const MatrixF& matrix) = 0;
  // See DeviceProjection in camera.h.
  virtual void ApplyProjectionMatrix() = 0;
  virtual void SetTextureCoordMatrix(bool enabled, const MatrixF& matrix, int sampler) = 0;
  virtual void SetLightingEnable(bool enabled) = 0;
  virtual void SetLightParams(int slot, const LightParams& light) = 0;
  virtual void SetLightEnable(int slot, bool enabled) = 0;

  // Shaders, buffers and shadow maps. Each Create fills in the record's `object`.

  virtual int CreateShader(ShaderRecord& shader) = 0;
  virtual int CreateBuffer(BufferRecord& buffer) = 0;
  // From the record's own copy of the data.
  virtual int UploadBufferRange(BufferRecord& buffer, int first, int count) = 0;
  virtual int CreateShadowMap(ShadowMapRecord& shadowMap) = 0;
  virtual void MarkShadowMapsChanged() = 0;
  virtual void UploadShadowMapMatrices() = 0;
  virtual void UploadShadowMapParams() = 0;

  // Filters.

  // The code of one of filters/shaders/shaders.cmake. Empty if the device cannot run it.
  virtual std::span<const std::uint32_t> FindFilterShader(std::string_view /*name*/) const { return {}; }
  // Nothing is queued when this is called.
  virtual int DrawFilterPass(const FilterPass& /*pass*/) { return -1; }

  // The mask screen: a work target, and a texture of the mask's bytes.

  // Makes both at the plane's size and uploads it. Work pixels of an earlier, smaller screen are carried over.
  virtual int CreateMaskTextures(const MaskPlane& plane) = 0;
  virtual void ReleaseMaskTextures() = 0;
  virtual int UpdateMaskTexture(const MaskPlane& plane, const Rect& area) = 0;
  // Binds the work target while DrawState::maskedDrawing is set, and otherwise the real one.
  virtual void ApplyMaskTarget() = 0;
  // Copies `area` of the real target into the work target; and back again wherever the mask is 0.
  virtual void BeginMaskedDraw(const Rect& area) = 0;
  virtual void EndMaskedDraw(const Rect& area) = 0;
};

}  // namespace varur
