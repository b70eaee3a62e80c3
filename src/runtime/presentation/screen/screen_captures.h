// The two stills of the screen that pictures can show: one of the map alone, one of everything.
#pragma once

#include <array>

#include "media/base/owned_handle.h"
#include "runtime/presentation/screen/screen_state.h"

namespace kest {

class ScreenCaptures {
 public:
  // Copies the draw target if the slot is empty, or if `screen` holds a request for it and it was not yet taken in this
  // frame. True when it did; the slot's earlier graph is then gone.
  bool CaptureScreen(ScreenState& screen, CaptureSlot slot);

  // Makes the graphs again after they were lost.
  void RestoreGraphs();

  // Stays this object's own. -1 before the first capture.
  int Graph(CaptureSlot slot) const { return slots_[static_cast<int>(slot)].graph.Get(); }

 private:
  struct Slot {
    varur::OwnedHandle image;  // In memory, so it outlives the device.
    varur::OwnedHandle graph;
  };

  std::array<Slot, 2> slots_;
};

}  // namespace kest
