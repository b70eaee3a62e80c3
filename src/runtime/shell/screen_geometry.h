// Derives the size of the screen and of a tile, and the pace of the frames, from the game's basic data.
#pragma once

#include "runtime/data/basic_data.h"
#include "runtime/support/game_profile.h"

namespace kest {

GameProfile WithScreenGeometry(GameProfile profile, const BasicData& basic);

}  // namespace kest
