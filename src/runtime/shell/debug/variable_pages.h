// Test play's list of all variables with their values and names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/shell/game_run.h"

namespace kest {

// Holds the game until the author has paged through to the end.
void ShowVariablePages(GameRun& run);

struct VariableSection {
  std::string_view heading;
  std::vector<std::string> lines{};
};

// Numbers, strings, system numbers and system strings.
std::vector<VariableSection> ListVariables(const WorldContext& context);

}  // namespace kest
