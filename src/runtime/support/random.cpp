#include "runtime/support/random.h"

#include "runtime/support/platform.h"

namespace kest {
namespace {

constexpr std::uint64_t kMultiplier = 16807;
constexpr std::uint64_t kModulus = 0x7FFF'FFFF;
// The limit of a game's variables. Larger results are skipped, not folded, so the rest stay equally likely.
constexpr std::uint32_t kLargestResult = 2'000'000'000;

struct Generator {
  bool seeded = false;
  std::uint32_t state = 0;
};

constinit Generator generator;

// The state before the call: the tick count on the first call of the process.
std::uint32_t& State() {
  if (!generator.seeded) generator = {true, platform::TickCount()};
  return generator.state;
}

// The state after the call. The tick count, unlike the products, may pass 2^31 - 1.
std::uint32_t Settled(std::uint32_t& state) {
  if (state == 0) state = platform::TickCount();
  return state;
}

}  // namespace

std::uint32_t EngineRandom() {
  std::uint32_t& state = State();
  do {
    state = static_cast<std::uint32_t>(state * kMultiplier % kModulus);
  } while (state > kLargestResult);
  return Settled(state);
}

std::uint32_t EngineRandomState() { return Settled(State()); }

std::uint32_t SetEngineRandomState(std::uint32_t value) {
  std::uint32_t& state = State();
  state = value;
  return Settled(state);
}

}  // namespace kest
