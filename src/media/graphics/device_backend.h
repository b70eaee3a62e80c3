// What both Direct3D back ends do around the one Renderer that lives exactly as long as their device: making it,
// letting it go with all that was made on it, and giving a new one back what the old one held.
#pragma once

#include <memory>
#include <type_traits>

#include "media/graphics/batching_backend.h"
#include "media/graphics/device_handles.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/graph_restore.h"
#include "media/graphics/lights.h"
#include "media/graphics/mask_screen.h"

namespace varur {

// `Renderer` has a static Create, which gives null on failure, and a `scene` that holds what the 3D draws read.
template <typename Renderer>
class DeviceBackend : public BatchingBackend {
 public:
  // Null unless the running back end is one of this kind and has a device.
  static Renderer* Running() {
    const auto* const backend = dynamic_cast<const DeviceBackend*>(GetDrawState().backend);
    return backend ? backend->renderer_.get() : nullptr;
  }

  int Initialize() override {
    renderer_ = Renderer::Create();
    if (!renderer_) return -1;
    StartModelPainter();
    return 0;
  }
  bool IsDeviceCreated() const override { return renderer_ != nullptr; }

 protected:
  using BatchingBackend::BatchingBackend;

  // The model painter draws on the device: it starts once the device is made and stops before the device goes.
  virtual void StartModelPainter() = 0;
  virtual void StopModelPainter() = 0;

  // The library's own graphs are deleted, and everything else of the old device is only let go, for the handles and
  // the mask outlive it.
  void ReleaseDevice() {
    FlushDrawBatch();
    DeleteLibraryInternalGraphs();
    ReleaseMaskScreenTextures();
    ReleaseHandleDeviceObjects();
    StopModelPainter();
    renderer_.reset();
  }

  // For a device that Initialize has just made. `loadDrawState` gives it what the DrawState holds, once the handles'
  // objects, which may be the draw targets, are there again. Negative if the mask screen could not be made again.
  int RestoreOnNewDevice(auto loadDrawState) {
    RecreateHandleDeviceObjects();
    loadDrawState(*renderer_);
    InvalidateDeviceLights();
    const int masked = RestoreMaskScreen();
    RestoreAllGraphs();
    return masked;
  }

  template <typename Result, typename... Parameters>
  int Call(Result (*operation)(Renderer&, Parameters...), std::type_identity_t<Parameters>... arguments) {
    return CallOn(renderer_.get(), operation, arguments...);
  }

  // The 2D batch depends on none of the scene, so it can stay queued; a model waiting to be drawn cannot.
  void Scene(auto setter, const auto&... arguments) {
    if (!renderer_) return;
    FlushPendingModelDraw();
    (renderer_->scene.*setter)(arguments...);
  }

  std::unique_ptr<Renderer> renderer_;
};

}  // namespace varur
