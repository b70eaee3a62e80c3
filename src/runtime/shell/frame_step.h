// One frame of the game: its logic, and then its picture.
#pragma once

#include "runtime/shell/game_run.h"

namespace kest {

// False when a command or an error cut the frame short, which leaves nothing fit to draw.
bool StepFrame(GameRun& run);

// Into the back screen.
void DrawFrame(GameRun& run);

}  // namespace kest
