// What laying out and drawing a text needs of the rest of the game.
#pragma once

#include "runtime/data/game_data.h"
#include "runtime/presentation/screen/graphic_cache.h"
#include "runtime/presentation/screen/screen_state.h"
#include "runtime/presentation/text/font_cache.h"
#include "runtime/presentation/text/icons.h"

namespace kest {

struct TextContext {
  int DataVersion() const { return data.basic.dataVersion; }

  const GameData& data;
  ScreenState& screen;
  FontHandleCache& fonts;
  const IconImages& icons;
  GraphicCache& graphics;
};

}  // namespace kest
