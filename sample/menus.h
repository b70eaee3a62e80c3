// The title screen, and the menu that the cancel key opens.
#pragma once

#include "support/game_builder/game_builder.h"

namespace sample {

void AddMenus(test::GameBuilder& game);

}  // namespace sample
