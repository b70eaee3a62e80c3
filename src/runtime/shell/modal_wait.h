// Holds the game still, for the error window and the debug pages, while the window and the input stay alive.
#pragma once

#include <functional>

#include "runtime/shell/game_run.h"

namespace kest {

// Polls the input about once a frame until `done`. If the program is to end first, it ends the run and returns false.
bool WaitModally(GameRun& run, const std::function<bool(const InputState&)>& done);

}  // namespace kest
