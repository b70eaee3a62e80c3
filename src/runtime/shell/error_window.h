// The green band that tells the player of an error during play, and the log that keeps those errors.
#pragma once

#include "runtime/shell/game_run.h"
#include "runtime/support/errors.h"

namespace kest {

// Returns once the player has dismissed it. Does nothing during a reset, a load or the end.
void RunErrorWindow(GameRun& run, ErrorReport report);

// At start-up, so that the log holds only this process's errors.
void DeleteErrorLog();

}  // namespace kest
