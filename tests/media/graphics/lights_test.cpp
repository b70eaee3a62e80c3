#include <gtest/gtest.h>

#include <array>

#include "media/graphics/lights.h"

namespace varur {
namespace {

TEST(CombinationNumber, CountsFallingSequencesInOrder) {
  int expected = 0;
  for (int a = 0; a < 4; ++a) {
    for (int b = 0; b <= a; ++b) {
      for (int c = 0; c <= b; ++c) EXPECT_EQ(CombinationNumber(std::array{a, b, c}), expected++);
    }
  }
  EXPECT_EQ(CombinationNumber(std::array{3, 3, 3, 3, 3, 3}), 83);
  EXPECT_EQ(CombinationNumber(std::array{1, 3, 0}), 0);
}

}  // namespace
}  // namespace varur
