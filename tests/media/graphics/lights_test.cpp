/*
 * Checks two things: the numbering of sequences that never rise, and the handing out of light
 * slots. CombinationNumber and CombinationKinds are held to be inverses of each other. The light
 * tests work on one table that the whole program shares, so each runs between InitializeLights,
 * which already puts a default light in slot 0, and TerminateLights.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>

#include "media/base/handle.h"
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
  // A sequence that rises has no number of its own and gives 0, the same as all zeros.
  EXPECT_EQ(CombinationNumber(std::array{1, 3, 0}), 0);
}

TEST(CombinationKinds, GivesTheSequenceThatANumberNames) {
  std::array<int, 3> three{};
  CombinationKinds(4, three);
  EXPECT_EQ(three, (std::array{2, 0, 0}));
  CombinationKinds(19, three);
  EXPECT_EQ(three, (std::array{3, 3, 3}));
  // Every one of the 84 sequences of six places, there and back.
  std::array<int, 6> six{};
  for (int number = 0; number < 84; ++number) {
    CombinationKinds(number, six);
    EXPECT_TRUE(std::ranges::is_sorted(six, std::ranges::greater{})) << number;
    EXPECT_EQ(CombinationNumber(six), number);
  }
}

// New lights take the slot past the highest one handed out, and the gaps only once the table's end is reached; each
// takes the next of 255 check values.
TEST(Lights, FillTheTableBeforeTheGapsThatDeletedOnesLeave) {
  InitializeLights();
  const int first = GetDefaultLight();
  const auto place = [first](int light) {
    // Check values wrap, so 255 is added before the remainder to keep the distance from the first
    // light's from going negative.
    return std::pair{HandleIndexOf(light), (HandleCheckOf(light) - HandleCheckOf(first) + 255) % 255};
  };
  const int second = AllocateLightSlot();
  const int third = AllocateLightSlot();
  EXPECT_EQ(HandleIndexOf(first), 0);
  EXPECT_EQ(HandleTypeOf(second), HandleType::kLight);
  EXPECT_EQ(place(third), std::pair(2, 2));
  EXPECT_EQ(DeleteLight(third), 0);
  EXPECT_EQ(place(AllocateLightSlot()), std::pair(3, 3));

  for (int slot = 4; slot < 4096; ++slot) ASSERT_EQ(place(AllocateLightSlot()), std::pair(slot, slot % 255));
  // Light 4096, counted from 0, finds only the gap at slot 2, and its check distance is 4096 - 16
  // * 255 = 16.
  EXPECT_EQ(place(AllocateLightSlot()), std::pair(2, 4096 % 255));
  EXPECT_EQ(AllocateLightSlot(), -1);
  EXPECT_EQ(DeleteLight(second), 0);
  EXPECT_EQ(HandleIndexOf(AllocateLightSlot()), 1);
  TerminateLights();
}

TEST(Lights, StartFromTheFirstSlotOnceTheTableIsEmpty) {
  InitializeLights();
  const int light = AllocateLightSlot();
  EXPECT_EQ(DeleteLight(GetDefaultLight()), 0);
  const int next = AllocateLightSlot();
  EXPECT_EQ(HandleIndexOf(next), 2);
  EXPECT_EQ(DeleteLight(light), 0);
  EXPECT_EQ(DeleteLight(light), -1);
  EXPECT_EQ(DeleteLight(next), 0);
  // With the last light gone the search starts over at slot 0 rather than at slot 3.
  EXPECT_EQ(HandleIndexOf(AllocateLightSlot()), 0);
  TerminateLights();
}

}  // namespace
}  // namespace varur
