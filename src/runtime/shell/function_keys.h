// What F2 to F12, the Windows key and the screenshot keys do.
#pragma once

#include "runtime/shell/game_run.h"

namespace kest {

// After each frame, when no command or draw is under way.
void HandleFunctionKeys(GameRun& run);

// For a notice that holds the game: true while F11 or F12 is down, which is to end it. A notice may stand in the middle
// of a command or a draw, so what F11 does is left to the next HandleFunctionKeys.
bool LeaveByFunctionKey(GameRun& run);

}  // namespace kest
