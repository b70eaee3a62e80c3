// Everything that is loaded from the game's "BasicData" folder.
#pragma once

#include <vector>

#include "runtime/data/basic_data.h"
#include "runtime/data/common_event.h"
#include "runtime/data/database.h"
#include "runtime/data/tile_set.h"

namespace kest {

struct GameData {
  BasicData basic;
  Databases databases;
  CommonEventList commonEvents;
  std::vector<TileSetData> tileSets = std::vector<TileSetData>(1);
};

}  // namespace kest
