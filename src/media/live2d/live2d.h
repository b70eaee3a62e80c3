// The optional Live2D system: its core library, shaders, shared objects and model handles.
#pragma once

#include <memory>

#include "media/base/handle.h"
#include "media/graphics/system.h"
#include "media/live2d/framework_object.h"

namespace varur {

// What a handle of the type kLive2DModel stands for.
struct Live2DModelRecord : HandleObject {
  float x = 0;
  float y = 0;
  float scaleX = 1;
  float scaleY = 1;
  float angle = 0;
  int lastMotion = -1;
  std::unique_ptr<FrameworkObject> model;
};

// Fails, leaving nothing behind, without a complete core library or a hardware back end. 0 also when already started.
int StartLive2DSystem(GraphicsApi api);
int EndLive2DSystem();

// -1 unless the system is started.
int DeleteAllLive2DModelHandles();

}  // namespace varur
