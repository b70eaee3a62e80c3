// "The Last Ember", the sample game: fetch a flame from the wood, and light the lighthouse with it.
#pragma once

#include "runtime/world/variable_id.h"
#include "support/game_builder/game_builder.h"

namespace sample {

// With all its art and sound.
test::GameBuilder DescribeGame();

enum Map { kTitleMap, kCape, kWood };

// Which part of the game has the keys.
inline constexpr kest::VariableId kMode = kest::variable_id::Number(0);
enum Mode { kAtTitle, kWalking, kInScene, kInMenu };

inline constexpr kest::VariableId kQuest = kest::variable_id::Number(1);
enum Quest { kNotAsked, kSeekingEmber, kCarryingEmber, kLampLit };

// In tiles. The road runs straight from the keeper to the foot of the shrine's path.
inline constexpr kest::Point kStart{15, 9};
inline constexpr kest::Point kBesideKeeper{20, 9};
inline constexpr kest::Point kEndOfRoad{6, 9};
inline constexpr kest::Point kBeforeShrine{6, 6};

}  // namespace sample
