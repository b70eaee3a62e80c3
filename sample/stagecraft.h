// The pieces of script that the menus and the story share: the message window, and travel between the maps.
#pragma once

#include <string>

#include "sample/assets.h"
#include "sample/sample_game.h"
#include "support/event_script/event_script.h"

namespace sample {

using test::script::Script;

enum Picture { kHeadland = 1, kBeam, kLogo, kHint, kPlaceName, kEmberBadge, kWindow, kPortrait };

inline kest::Condition Is(kest::VariableId variable, int value) { return {variable, kest::Comparison::kEqual, value}; }

// Once, at the start.
Script PreferFreeFonts();
Script SetUpWindows();
Script PlaceChoices(kest::Point topCentre);
Script Play(EffectRow effect);

// Runs `lines` with the message window open and the menu locked.
Script Scene(const Script& lines);
Script Narrate(const std::string& text);

struct Speaker {
  std::string name;
  std::string portrait;

  Script Says(const std::string& text) const;
};

// With a transition, the weather of the place and its name.
Script TravelTo(Map map, kest::Point tile);

}  // namespace sample
