// The keyboard, mouse buttons and pads of the native build, which a test sets as it likes. The cursor, the wheel and
// typed text belong to the window: see headless_desktop.h.
#pragma once

#include <deque>
#include <optional>

#include "media/input/devices.h"

namespace test {

struct FakePad {
  // With this the pad is an XInput controller, and `raw` is not used.
  std::optional<varur::PadXInputState> xinput;
  varur::PadRawState raw;
};

struct FakeDevices {
  varur::KeyStates keys{};
  unsigned mouseButtons = 0;
  // Found at start-up and by varur::SetupPads.
  std::deque<FakePad> pads;
};

FakeDevices& Devices();

}  // namespace test
