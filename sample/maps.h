// The lie of the land: the maps with their tiles and scenery, but nobody to talk to yet.
#pragma once

#include <string>

#include "support/game_builder/game_builder.h"

namespace sample {

void AddMaps(test::GameBuilder& game);

// Pages that show something from "Scenery/": a solid thing, and a light that lies over everything.
kest::EventPage Prop(const std::string& name);
kest::EventPage Light(const std::string& name);

}  // namespace sample
