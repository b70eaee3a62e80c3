#include "media/live2d/live2d.h"

#include <array>

#include "media/base/handle_table.h"
#include "media/base/lock.h"
#include "media/live2d/core_binding.h"
#include "media/live2d/json_value.h"
#include "media/live2d/shader_archive.h"

namespace varur {
namespace {

// The names of parameters and parts, each kept once.
struct Live2DIdTable : FrameworkObject {
  std::array<std::unique_ptr<Live2DString>, 65536> ids;
  int count = 0;
  TracedCriticalSection lock;
};

// The device states that a renderer puts back after drawing.
struct Live2DRenderState : FrameworkObject {
  struct Stored {
    int state;
    int value;
  };
  Live2DVector<Stored> stored;
};

// Members are destroyed from the last to the first, so the models go before everything that they use.
struct Live2DSystem : GraphicsListener, TrackedObject {
  Live2DSystem() { AddGraphicsListener(*this); }
  ~Live2DSystem() override { RemoveGraphicsListener(*this); }

  void OnGraphicsEnding() override { models.DeleteAll(); }

  std::shared_ptr<Archive> shaders;
  std::unique_ptr<FrameworkObject> rendererSharedObject;
  std::unique_ptr<Live2DRenderState> renderState;
  std::unique_ptr<Live2DIdTable> idTable{new Live2DIdTable};
  std::optional<Live2DCore> core;
  bool usesD3D11 = false;
  HandleTable<Live2DModelRecord> models{HandleType::kLive2DModel};
};

std::unique_ptr<Live2DSystem> live2d;

bool StartLive2DPlatform(GraphicsApi api) {
  live2d->core = BindLive2DCore();
  if (!live2d->core) return false;
  live2d->usesD3D11 = api == GraphicsApi::kDirect3D11;
  live2d->shaders = SetupLive2DShaderArchive(api);
  return live2d->shaders != nullptr;
}

}  // namespace

int StartLive2DSystem(GraphicsApi api) {
  if (live2d) return 0;
  live2d.reset(new Live2DSystem);
  CreateJsonStatics();
  if (StartLive2DPlatform(api)) return 0;
  EndLive2DSystem();
  return -1;
}

int EndLive2DSystem() {
  live2d.reset();
  ReleaseJsonStatics();
  return 0;
}

int DeleteAllLive2DModelHandles() {
  if (!live2d) return -1;
  live2d->models.DeleteAll();
  return 0;
}

}  // namespace varur
