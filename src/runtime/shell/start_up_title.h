// The window's title before play begins.
#pragma once

#include "runtime/data/basic_data.h"

namespace kest {

// Set before the library starts, this title also tells a second instance that the game is already running.
void ShowGameTitle(const BasicData& basic);

enum class StartUpStep { kLibrary, kFiles, kCommonEvents, kTileSets, kPrecompiled };

// A gauge with one cell filled for each step after the first.
void ShowStartUpGauge(StartUpStep done);

}  // namespace kest
