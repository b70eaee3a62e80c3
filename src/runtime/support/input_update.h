// Turns one reading of the devices into the frame's input state. No device is touched here.
#pragma once

#include <optional>

#include "runtime/support/input_state.h"
#include "runtime/support/replay.h"

namespace kest {

// The pad and the mouse are read only while the window is active and the game has them enabled.
struct DeviceReading {
  struct Mouse {
    varur::Point position;
    MouseButtonSet<bool> buttons;
    int wheel = 0;
  };

  bool windowActive = true;
  KeySet keys;
  std::optional<PadState> pad;
  std::optional<Mouse> mouse;
};

// Also records the frame's buttons in `replay` or, during a playback, takes them from it.
void UpdateInput(InputState& input, const DeviceReading& devices, const InputSettings& settings, InputReplay& replay);

}  // namespace kest
