// Test play's list of the pictures, with where each stands and which command put it there.
#pragma once

#include <array>
#include <string>

#include "runtime/shell/game_run.h"

namespace kest {

// Holds the game until the author closes them. With Shift or the middle button, lists only what is under the mouse.
void ShowPictureDetailPages(GameRun& run);

// Its place and content, its look, and its commands.
std::array<std::string, 3> DescribePicture(Game& game, Picture& picture);

}  // namespace kest
