/*
 * Compares the engine's random numbers with std::minstd_rand0, and its state setter with the
 * states that were set.
 */
#include "runtime/support/random.h"

#include <gtest/gtest.h>

#include <random>

namespace kest {
namespace {

TEST(Random, IsTheMinimalStandardSequenceWithoutItsLargestValues) {
  for (const std::uint32_t seed : {1u, 127'000u, 0xFFFF'FFFFu}) {
    std::minstd_rand0 reference(seed);
    SetEngineRandomState(seed);
    for (int i = 0; i < 10'000; ++i) {
      const auto expected = reference();
      // The engine passes over values above 2'000'000'000, so the reference drops them too and
      // both sequences stay in step.
      if (expected > 2'000'000'000) continue;
      ASSERT_EQ(EngineRandom(), expected) << seed;
    }
  }
}

TEST(Random, SettingGivesTheStateAndZeroReseedsAtOnce) {
  EXPECT_EQ(SetEngineRandomState(0xFFFF'FFFF), 0xFFFF'FFFFu);
  const std::uint32_t seed = SetEngineRandomState(0);
  EXPECT_NE(seed, 0u);
  EXPECT_EQ(EngineRandomState(), seed);
}

}  // namespace
}  // namespace kest
