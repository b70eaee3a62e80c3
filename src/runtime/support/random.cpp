#include "runtime/support/random.h"

#include <algorithm>

#include "media/base/clock.h"

namespace kest {
namespace {

constexpr std::uint64_t kMultiplier = 16807;
constexpr std::uint64_t kModulus = 0x7FFF'FFFF;
// The limit of a game's variables. Larger results are skipped, not folded, so the rest stay equally likely.
constexpr std::uint32_t kLargestResult = 2'000'000'000;

constinit std::uint32_t generatorState = 0;

}  // namespace

std::uint32_t EngineRandom() {
  do {
    generatorState = static_cast<std::uint32_t>(EngineRandomState() * kMultiplier % kModulus);
  } while (generatorState > kLargestResult);
  return EngineRandomState();
}

std::uint32_t EngineRandomState() {
  if (generatorState == 0) generatorState = std::max(1, varur::GetTickMilliseconds());
  return generatorState;
}

void SetEngineRandomState(std::uint32_t state) { generatorState = state; }

}  // namespace kest
