// The people of the two maps, and what happens there.
#pragma once

#include "support/game_builder/game_builder.h"

namespace sample {

void AddStory(test::GameBuilder& game);

}  // namespace sample
