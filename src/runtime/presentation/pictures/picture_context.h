// What pictures need of the rest of the game.
#pragma once

#include <set>

#include "runtime/presentation/pictures/picture_image_cache.h"
#include "runtime/presentation/screen/screen_captures.h"
#include "runtime/presentation/screen/transition_masks.h"
#include "runtime/presentation/text/text_context.h"
#include "runtime/support/command_location.h"
#include "runtime/world/map.h"

namespace kest {

// Which pictures report their delayed commands to the debug window in test play.
struct PictureWatchSettings {
  int level = 0;  // On from 1.
  std::set<int> numbers;
};

struct PictureContext : TextContext {
  PictureImageCache& images;
  ScreenCaptures& captures;
  TransitionMaskCache& masks;
  const Game_Map& map;
  const PictureWatchSettings& watch;
  CommandLocation lastCommand{};  // The one that is running, or that ran last.
};

}  // namespace kest
