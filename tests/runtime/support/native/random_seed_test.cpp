#include <gtest/gtest.h>

#include "runtime/support/random.h"
#include "support/native/support/machine.h"

namespace kest {
namespace {

class RandomSeed : public testing::Test {
 protected:
  ~RandomSeed() override { test::Support().tickCount.reset(); }
};

TEST_F(RandomSeed, IsTheWholeTickCount) {
  constexpr std::uint32_t kTicks = 0x9000'0000;
  test::Support().tickCount = kTicks;
  EXPECT_EQ(SetEngineRandomState(0), kTicks);
  EXPECT_EQ(EngineRandomState(), kTicks);
  // 0x9000'0000 x 16807 mod (2^31 - 1) = 1,879,067,099, within the largest result.
  EXPECT_EQ(EngineRandom(), 1'879'067'099u);

  // A multiple of the modulus steps to 0, which gives the tick count itself.
  SetEngineRandomState(0x7FFF'FFFF);
  EXPECT_EQ(EngineRandom(), kTicks);
}

}  // namespace
}  // namespace kest
