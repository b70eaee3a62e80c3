/*
 * Checks two pure steps of the start-up: splitting the command line into switches and the data
 * folder, and deriving the screen size, scale, frame divisor and tile size from a game's basic
 * data. Both take values and return values, so no game is needed, and the cases are mostly the
 * edges where a fallback applies.
 */
#include <gtest/gtest.h>

#include "runtime/shell/command_line.h"
#include "runtime/shell/screen_geometry.h"

namespace kest {
namespace {

TEST(CommandLine, TakesExactWordsAmongTheFirstForty) {
  const CommandLine all = ParseCommandLine("  Test_Of_Main\t-f MyData Use_Debug_Window");
  EXPECT_TRUE(all.testPlay && all.debugWindow);
  EXPECT_EQ(all.dataFolderName, "MyData/");

  EXPECT_EQ(ParseCommandLine("").dataFolderName, "Data/");
  // With no word after -f the name is empty, and the slash is added all the same.
  EXPECT_EQ(ParseCommandLine("-f").dataFolderName, "/");
  // The first word fails on its case, and the second is used up as the folder name after -f.
  EXPECT_FALSE(ParseCommandLine("test_of_main -f Test_Of_Main").testPlay);

  std::string padding;
  // After 39 fillers the switch is word 40 and still counts; one more filler makes it word 41.
  for (int i = 0; i < 39; ++i) padding += "x ";
  EXPECT_TRUE(ParseCommandLine(padding + "Test_Of_Main").testPlay);
  EXPECT_FALSE(ParseCommandLine(padding + "x Test_Of_Main").testPlay);
}

TEST(ScreenGeometry, SnapsToTheNearestSizeAndDoublesTheSmallest) {
  struct Case {
    varur::Size asked;
    bool snap;
    varur::Size screen;
    int scale;
  };
  // 851 lies 3 from both 848 and 854, and the smaller size wins; 852 is nearer to 854. 320 by 240
  // is doubled even without snapping.
  for (const Case& c : std::initializer_list<Case>{{{320, 240}, false, {640, 480}, 2},
                                                   {{330, 250}, false, {330, 250}, 1},
                                                   {{330, 250}, true, {640, 480}, 2},
                                                   {{851, 480}, true, {848, 480}, 1},  // A tie.
                                                   {{852, 480}, true, {854, 480}, 1}}) {
    const GameProfile profile = WithScreenGeometry(
        {}, {.screenWidth = c.asked.width, .screenHeight = c.asked.height, .snapScreenSize = c.snap});
    EXPECT_EQ((varur::Size{profile.screenWidth, profile.screenHeight}), c.screen) << c.asked.width;
    EXPECT_EQ(profile.drawScale, c.scale) << c.asked.width;
  }
}

TEST(ScreenGeometry, NeverYieldsAnUnusableDivisorOrTile) {
  // The divisor is 60 over the rate, rounded down and at least 1: 25 gives 2 and 120 gives 1. A
  // rate of 0 is taken as 1.
  for (const auto& [rate, divisor] : {std::pair(0, 60), {20, 3}, {25, 2}, {60, 1}, {120, 1}})
    EXPECT_EQ(WithScreenGeometry({}, {.framesPerSecond = rate}).frameDivisor, divisor) << rate;
  EXPECT_EQ(WithScreenGeometry({}, {.tileSize = 40}).chipSize, 40);
  // A tile size that cannot be used falls back to 32.
  EXPECT_EQ(WithScreenGeometry({}, {.tileSize = 7}).chipSize, 32);
}

}  // namespace
}  // namespace kest
