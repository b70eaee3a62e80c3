// Puts the art and the sound into the game, as files and as rows of the system database.
#pragma once

#include "support/game_builder/game_builder.h"

namespace sample {

void AddAssets(test::GameBuilder& game);

// The rows that commands name by number.
enum EffectRow { kTickEffect, kConfirmEffect, kDismissEffect, kKindleEffect };
enum BackdropRow { kNoBackdrop = -1, kSunsetBackdrop, kMistBackdrop };
enum RuleRow { kEvenFade = -1, kDissolveRule };

}  // namespace sample
