// Sorts the characters in view, and the rows of tiles that stand among them, from the back to the front.
#pragma once

#include <vector>

#include "runtime/presentation/screen/screen_state.h"
#include "runtime/world/world.h"

namespace kest {

struct DepthItem {
  Game_Character* character = nullptr;  // Null for a row of tiles.
  int mapRow = 0;                       // Negative above the map.
};

// Characters that lie low come first and those that fly last; tile rows mix only with the ones between. The screen is
// cut into slices a few pixels high, and within one slice events come before followers, and those before the player.
std::vector<DepthItem> SortByDepth(Game_Map& map, Game_Player& player, MapMode mode);

}  // namespace kest
