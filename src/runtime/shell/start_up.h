// The steps of the start-up that lead up to a running media library.
#pragma once

#include <optional>

#include "runtime/data/basic_data.h"
#include "runtime/shell/command_line.h"

namespace kest {

// Finds the game, reads its basic data and settles the game profile. Nothing, after a message, when there is no game
// or its basic data is there but cannot be read.
std::optional<BasicData> FindGame(const CommandLine& options);

// Starts the library as the game and the player's settings ask. False after a message.
//
// It leaves the start marker set in "Game.ini". A start-up that dies before clearing it again is noticed by the next.
bool StartLibraryFor(const BasicData& basic);

// Reads the basic data anew at a reset. What cannot be read stays as it was.
void ReloadBasicData(BasicData& basic);

}  // namespace kest
