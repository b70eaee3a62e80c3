// The one source of the game's randomness. Saves and replays carry its state, so they draw the same numbers again.
#pragma once

#include <cstdint>

namespace kest {

// Each returns the state after the call, which is the new number for EngineRandom. Main thread only.
// The first call of the process seeds the state with the system's tick count, and a state that has become 0 is
// seeded again in the same way.

// The next number, from 1 to 2,000,000,000 (or, when it is reseeded, the tick count itself).
std::uint32_t EngineRandom();
std::uint32_t EngineRandomState();
std::uint32_t SetEngineRandomState(std::uint32_t state);

}  // namespace kest
