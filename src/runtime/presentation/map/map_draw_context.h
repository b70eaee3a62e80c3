// What drawing the map needs of the rest of the game.
#pragma once

#include "runtime/data/game_data.h"
#include "runtime/presentation/screen/graphic_cache.h"
#include "runtime/presentation/screen/screen_state.h"
#include "runtime/presentation/screen/system_state.h"
#include "runtime/presentation/screen/transition_masks.h"
#include "runtime/support/settings.h"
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

// One below full in software drawing, which keeps sprites and backdrops on its alpha-blending path.
inline int HighestMapOpacity() { return PlayerSettings().softModeFlag != 0 ? 254 : 255; }

}  // namespace kest
