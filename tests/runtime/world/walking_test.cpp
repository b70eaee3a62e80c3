/*
 * Plays small maps frame by frame and checks where characters stand, which way they face and where
 * they are drawn. Positions count half tiles of 16 pixels, while map sizes, starting places and
 * transfers are given in whole tiles, so tile 2 is position 4. Most tests describe the game first
 * and then call Play, which destroys the running world and builds another from that description,
 * so a walk in one loop pass leaves nothing behind for the next.
 */
#include "runtime/support/input_state.h"
#include "world_fixture.h"

namespace kest {
namespace {

using enum Direction;
using Walking = WorldTest;

// Two half steps cover 32 pixels: 16 frames of 2 pixels at divisor 1, or 8 frames of 4 at divisor
// 2. The 16 in the expected x is the middle of tile 0.
TEST_F(Walking, AHalfStepIsDrawnEvenlyAtAnyFrameRate) {
  game.AddMap({4, 1});
  for (const int divisor : {1, 2}) {
    SetGameProfile({.frameDivisor = divisor});
    auto& play = Play();
    for (int frame = 1; frame <= 2 * kStepFrames / divisor; ++frame) {
      play.Walk(kRight, 1);
      EXPECT_EQ(Player().GetScreenX(play.world.map), 16 + 2 * divisor * frame);
    }
    EXPECT_EQ(Player().position, (Point{2, 0}));
    EXPECT_EQ(Player().GetScreenY(play.world.map), 32);
    EXPECT_FALSE(Player().IsMoving());
  }
}

// In "..,." the post blocks only the right half of tile 2, so half steps reach position 3 and
// whole-tile steps stop at 2. Over "###" a diagonal walk slides along the wall to 4, but between
// two walls that touch at a corner it does not start.
TEST_F(Walking, TilesAndEdgesDecideWhereAWalkEnds) {
  const struct {
    std::vector<std::string_view> map;
    Direction toward;
    Point end;
    bool wholeTiles = false;
  } cases[] = {
      {{"..."}, kRight, {4, 0}},
      {{"..."}, kUpLeft, {0, 0}},
      {{"..#."}, kRight, {2, 0}},
      {{"..o."}, kRight, {2, 0}},
      {{".=.#"}, kRight, {4, 0}},
      {{"..,."}, kRight, {3, 0}},
      {{"..,."}, kRight, {2, 0}, true},
      {{"..", ".."}, kDownRight, {2, 2}},
      {{"...", "###"}, kDownRight, {4, 0}},
      {{".#", "#."}, kDownRight, {0, 0}, true},
  };
  for (const auto& [picture, toward, end, wholeTiles] : cases) {
    game.basic.wholeTileSteps = wholeTiles;
    AddMap(picture);
    auto& play = Play();
    // Maps pile up over the cases and Play starts on map 0, so the walk has to move to the newest
    // one.
    play.Transfer(static_cast<int>(game.maps.size()) - 1, {0, 0});
    play.Walk(toward, 100);
    EXPECT_EQ(Player().position, end) << picture[0];
  }
}

// The event at tile 27 of 30 is nearer across the edge, three tiles to the left. It also stops the
// walk: four half steps from 0 lead round to 60 - 4 = 56, which is tile 28, right beside it.
TEST_F(Walking, LoopsRoundTheEdgeWithThePlayerHeldInTheMiddle) {
  MapData& map = game.AddMap({30, 15});
  map.header.loopsX = true;
  test::AddEvent(map, {27, 0}, {{.graphic = "rock.png"}});
  auto& play = Play();
  EXPECT_EQ(Event(0).GetScreenX(play.world.map), 320 - 3 * 32);
  for (int frame = 0; frame < 100; ++frame) {
    play.Walk(kLeft, 1);
    ASSERT_EQ(Player().GetScreenX(play.world.map), 320) << frame;
  }
  EXPECT_EQ(Player().position, (Point{56, 0}));
  EXPECT_EQ(Event(0).GetScreenX(play.world.map), 320 - 32);
}

// Scroll is held in quarter pixels, hence the factor 4. At tile 39 centring would ask for 944
// pixels, but the 1280-pixel map allows no more than 640.
TEST_F(Walking, ScrollCentresThePlayerWithinTheMap) {
  game.AddMap({40, 10});
  auto& play = Play({20, 9});
  EXPECT_EQ(play.world.map.scroll, (Point{(20 * 32 + 16 - 320) * 4, 0}));
  play.host.movement.playerCenterOffset = {10, 0};
  play.Walk(kRight, 1);
  EXPECT_EQ(Player().GetScreenX(play.world.map), 330);
  play.Transfer(0, {39, 0});
  EXPECT_EQ(play.world.map.scroll.x, (40 * 32 - 640) * 4);
}

TEST_F(Walking, ZoomingOutWidensTheViewOfALoopingMap) {
  MapData& map = game.AddMap({40, 40});
  map.header.loopsY = true;
  test::AddEvent(map, {0, 21}, {{}});
  auto& play = Play();
  Game_Map& view = play.world.map;
  EXPECT_EQ(Event(0).GetScreenGroundY(view), 256 - 19 * 32);
  // At half size the view is 960 pixels high, so the event belongs at 928, below the player,
  // instead of 19 rows above.
  view.zoom = {50, {320, 0}};
  EXPECT_EQ(Event(0).GetScreenGroundY(view), 256 + 21 * 32);
  // The top edge lies at 240 - 480 = -240 pixels, or row -7.5, which must round outwards to -8. A
  // zoom of 0 still has to yield a row.
  EXPECT_EQ((MapZoom{50, {320, 240}}.TopRow()), -8);
  EXPECT_EQ((MapZoom{0, {0, 0}}.TopRow()), -1);
}

TEST_F(Walking, APlaceOutsideTheMapIsReportedAndMovedInside) {
  game.AddMap({3, 2});
  Play({7, -1});
  EXPECT_EQ(Player().position, (Point{4, 0}));
  ASSERT_EQ(errors.windows.size(), 1u);
  EXPECT_THAT(errors.windows[0].message, testing::HasSubstr("[X7 Y-1](Map0)"));
}

TEST_F(Walking, PatternsSwingWhileWalkingAndRestInTheMiddle) {
  game.AddMap({20, 1});
  auto& play = Play();
  std::vector<int> patterns;
  for (int step = 0; step < 5; ++step) {
    play.Walk(kRight, kStepFrames);
    patterns.push_back(Player().pattern);
  }
  // The pattern turns back at 0 and 2 instead of wrapping round.
  EXPECT_THAT(patterns, testing::ElementsAre(2, 1, 0, 1, 2));
  play.Step(2);
  EXPECT_TRUE(Player().LooksWalking());
  play.Step();
  EXPECT_FALSE(Player().LooksWalking());
  EXPECT_EQ(Player().pattern, 1);
}

TEST_F(Walking, OnlyEightDirectionSheetsFaceDiagonally) {
  game.AddMap({5, 5});
  for (const bool eight : {false, true}) {
    game.basic.eightDirectionSheets = eight;
    Play({2, 2}).Walk(kUpLeft, 1);
    EXPECT_EQ(Player().direction, eight ? kUpLeft : kLeft);
  }
}

TEST_F(Walking, FollowersKeepTheirSpacingRoundCorners) {
  game.AddMap({9, 9});
  auto& play = Play();
  play.Walk(kRight, 4 * kStepFrames);
  play.Walk(kDown, 3 * kStepFrames);
  // Each follower trails the one ahead by two half steps. After seven steps the first stands where
  // the player was after five, and those whose place would precede the start wait at (0, 0).
  const Point expected[] = {{4, 1}, {3, 0}, {1, 0}, {0, 0}, {0, 0}};
  for (int i = 0; i < Game_Player::kFollowerCount; ++i) EXPECT_EQ(Player().followers[i].position, expected[i]) << i;

  play.Transfer(0, {8, 8});
  play.Walk(kUp, 3 * kStepFrames);
  EXPECT_EQ(play.world.FindCharacter(-3)->position, (Point{16, 15}));
  EXPECT_EQ(play.world.FindCharacter(-7)->position, (Point{16, 16}));
}

TEST_F(Walking, InputObeysTheMovementSwitches) {
  InputState input;
  input.eightWay.held = KeypadDirection::kUpRight;
  input.fourWay.held = KeypadDirection::kUp;
  input.decide.Update(true);
  game.AddMap({3, 3});
  game.basic.fourWayMovement = true;
  // One frame is enough, because the position changes when a step begins, not when its drawing
  // ends.
  Play({1, 1}).Step(1, ReadPlayerInput(input));
  EXPECT_EQ(Player().position, (Point{2, 1}));

  input.enabled.movement.up = input.enabled.movement.decide = false;
  const PlayerInput gated = ReadPlayerInput(input);
  EXPECT_TRUE(gated.eightWay == kRight && gated.fourWay == kNone && !gated.action);
}

// The tag before the extension counts in either case, but not one in a folder's name.
TEST(Character, TakesItsSheetTypeFromItsName) {
  EXPECT_EQ(SheetTypeOf("a.single/hero.png"), SheetType::kWalking);
  EXPECT_EQ(SheetTypeOf("tree.Single.png"), SheetType::kSingleImage);
  EXPECT_EQ(SheetTypeOf("hero.stand.bmp"), SheetType::kStandingAndWalking);
  EXPECT_EQ(SheetTypeOf("hero.idle.png"), SheetType::kIdlingAndWalking);
}

TEST(Character, EffectsRunDownOrRound) {
  Game_Character character;
  character.flash.framesLeft = character.opacityFade.framesLeft = 3;
  character.pulse.totalFrames = 2;
  std::vector<int> counters;
  for (int frame = 0; frame < 5; ++frame) {
    character.Advance();
    counters.push_back(character.pulse.counter);
  }
  // The pulse passes through twice its total frames and starts again at 0, whereas the fades stop
  // at 0.
  EXPECT_THAT(counters, testing::ElementsAre(1, 2, 3, 0, 1));
  EXPECT_TRUE(character.flash.framesLeft == 0 && character.opacityFade.framesLeft == 0);
}

}  // namespace
}  // namespace kest
