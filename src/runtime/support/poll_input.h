// Reads the keyboard, the mouse and the first pad. Main thread only.
#pragma once

#include "runtime/support/input_state.h"
#include "runtime/support/replay.h"

namespace kest {

// Once per frame, and once per pass of a modal wait.
void PollInput(InputState& input, const InputSettings& settings, InputReplay& replay);

// When play begins: some pads report a fixed hat direction, which must not walk the player away.
void CheckHatIsCentred(InputState& input);

}  // namespace kest
