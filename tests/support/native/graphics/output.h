// What the native build's stand-in for the display has been asked to do.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "media/base/geometry.h"
#include "media/window/displays.h"

namespace test {

struct FakeOutput {
  std::function<bool(const varur::DisplayModeEntry&)> acceptsMode = [](const varur::DisplayModeEntry&) { return true; };

  int framesShown = 0;
  int blackFrames = 0;
  varur::Rect lastTarget;
  std::optional<varur::DisplayModeEntry> mode;  // none is the desktop's
  std::u16string display;                       // whose mode it is, empty for the primary one
  void (*pendingTick)() = nullptr;
};

FakeOutput& Output();

}  // namespace test
