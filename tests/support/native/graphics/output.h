// What the native build's stand-in for the display has been asked to do.
#pragma once

#include <functional>
#include <optional>

#include "media/base/geometry.h"
#include "media/window/displays.h"

namespace varur::test {

struct FakeOutput {
  std::function<bool(const DisplayModeEntry&)> acceptsMode = [](const DisplayModeEntry&) { return true; };

  int framesShown = 0;
  int blackFrames = 0;
  Rect lastTarget;
  std::optional<DisplayModeEntry> mode;  // none is the desktop's
  void (*pendingTick)() = nullptr;
};

FakeOutput& Output();

}  // namespace varur::test
