// What test play shows while F8 is held: the running events, and the loaded images and sounds.
#pragma once

#include <string>
#include <vector>

#include "runtime/interpreter/game.h"

namespace kest {

void DrawDebugOverlay(const Game& game);

// Who has called whom, four to a line, and an empty line after a full last one. Nothing for an idle frame.
std::vector<std::string> DescribeCallChain(const InterpreterFrame& outermost);

}  // namespace kest
