// The one source of the game's randomness. Saves and replays carry its state, so they draw the same numbers again.
#pragma once

#include <cstdint>

namespace kest {

// The next number, from 1 to 2,000,000,000. Main thread only.
std::uint32_t EngineRandom();

// The state is never 0: at first use, and whenever it would become 0, it is taken from the clock.
std::uint32_t EngineRandomState();
void SetEngineRandomState(std::uint32_t state);

}  // namespace kest
