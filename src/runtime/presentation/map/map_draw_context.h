// What drawing the map needs of the rest of the game.
#pragma once

#include "runtime/data/game_data.h"
#include "runtime/presentation/screen/graphic_cache.h"
#include "runtime/presentation/screen/screen_state.h"
#include "runtime/presentation/screen/system_state.h"
#include "runtime/presentation/screen/transition_masks.h"
#include "runtime/world/map.h"

namespace kest {

struct MapDrawContext {
  Game_Map& map;
  const GameData& data;
  ScreenState& screen;
  SystemState& system;
  GraphicCache& graphics;
  const TransitionMaskCache& masks;
};

}  // namespace kest
