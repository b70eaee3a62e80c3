// Saves the picture on the screen as a PNG file in the game folder.
#pragma once

#include <string>

#include "media/base/clock.h"
#include "runtime/shell/game_run.h"

namespace kest {

std::string ScreenshotFileName(const varur::DateData& time);

// Returns once the player has dismissed the notice that tells how it went.
void TakeScreenshot(GameRun& run);

}  // namespace kest
