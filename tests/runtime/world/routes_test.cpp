/*
 * Drives characters by routes and checks where they stand after a counted number of frames.
 * ForceRoute takes a character over from outside, while a page route belongs to the event and
 * starts by itself. A step covers half a tile and changes position in its first frame; the
 * remaining frames only finish the motion. Jumps are given in whole tiles.
 */
#include "runtime/support/random.h"
#include "world_fixture.h"

namespace kest {
namespace {

using enum Direction;
using Routes = WorldTest;

TEST_F(Routes, AForcedRouteHoldsThePlayerUntilItsLastMoveEnds) {
  game.AddMap({5, 5});
  auto& play = Play();
  Player().ForceRoute({.commands = {Step(kDown), {MoveCode::kWait, 4}, {MoveCode::kSetSpeed, 5}, Step(kDown)}});
  // The frames are one step, the wait of 4, and a step of 4 frames at speed 5; setting the speed
  // takes no frame.
  play.Walk(kRight, kStepFrames + 4 + 4);
  EXPECT_EQ(Player().position, (Point{0, 2}));
  EXPECT_TRUE(Player().IsFollowingForcedRoute() && !Player().IsMoving());
  play.Step();
  EXPECT_FALSE(Player().IsFollowingForcedRoute());
}

TEST_F(Routes, ABlockedStepIsRetriedUnlessTheRouteSkipsIt) {
  AddMap({".#", ".."});
  for (const std::uint8_t flags : {0, int{kRouteSkipsBlockedSteps}}) {
    // Play starts the map afresh, so the wall removed in the first pass is back for the second.
    auto& play = Play();
    Player().ForceRoute({.flags = flags, .commands = {Step(kRight), Step(kDown)}});
    play.Step(30);
    EXPECT_EQ(Player().position.y, flags ? 1 : 0);
    play.world.map.SetTile(0, 1, 0, kEmptyTile);
    play.Step(30);
    EXPECT_EQ(Player().position, (Point{flags ? 0 : 1, 1}));
  }
}

TEST_F(Routes, AJumpArcsOverAWallButDoesNotLandOnOne) {
  AddMap({".#.#"});
  auto& play = Play();
  Player().ForceRoute({.commands = {{MoveCode::kJump, 2, 0}, {MoveCode::kJump, 1, 0}}});
  play.Step(12);
  const Game_Map& map = play.world.map;
  EXPECT_EQ(Player().GetScreenX(map), 48);
  EXPECT_EQ(Player().GetScreenGroundY(map) - Player().GetScreenY(map), 24);
  // The second jump would land on the wall in tile 3, so the player stays in tile 2, at x 4.
  play.Step(60);
  EXPECT_EQ(Player().position, (Point{4, 0}));
  EXPECT_EQ(Player().GetJumpHeight(), 0);
}

TEST_F(Routes, APageRouteRepeatsWithItsPauses) {
  const MoveRoute patrol = {
      .type = MoveType::kRoute, .frequency = 4, .flags = kRouteRepeats, .commands = {Step(kRight), Step(kLeft)}};
  test::AddEvent(game.AddMap({5, 5}), {2, 2}, {{.route = patrol}});
  auto& play = Play();
  for (const int x : {5, 4, 5}) {
    play.Step();
    EXPECT_EQ(Event(0).position.x, x);
    // With the frame above this makes a step and a pause of 15 frames, after which the next turn
    // must move at once.
    play.Step(kStepFrames + 15 - 1);
    EXPECT_EQ(Event(0).position.x, x);
  }
}

TEST_F(Routes, CommandsThatTakeNoTimeRunOncePerFrame) {
  const MoveRoute route = {.flags = kRouteRepeats,
                           .commands = {{MoveCode::kSetVariable, variable_id::OwnMapSelf(1), 40},
                                        {MoveCode::kSetOpacity, variable_id::OwnMapSelf(1)},
                                        {MoveCode::kSetOption, kAnimatesWalking, 0},
                                        {MoveCode::kSetOption, kAboveCharacters, 1},
                                        {.code = MoveCode::kSetGraphic, .text = "owl.png"},
                                        {MoveCode::kFacePlayer}}};
  test::AddEvent(game.AddMap({5, 5}), {3, 1}, {{}});
  auto& play = Play();
  Event(0).ForceRoute(route);
  // The route repeats without a command that takes time; one pass per frame keeps it from looping
  // forever.
  play.Step();
  EXPECT_TRUE(Event(0).opacity == 40 && Event(0).options == kAboveCharacters);
  EXPECT_TRUE(Event(0).graphic == "owl.png" && Event(0).direction == kLeft);

  // The player belongs to no event, so neither of these own variables has an owner, and each
  // command reports its own error.
  Player().ForceRoute({.commands = {route.commands[0], {MoveCode::kWait, variable_id::OwnCommonSelf(0)}}});
  play.Step(2);
  ASSERT_EQ(errors.windows.size(), 2u);
  EXPECT_NE(errors.windows[0].message, errors.windows[1].message);
}

TEST_F(Routes, ACrowdNeverWalksThroughItselfOrThePlayer) {
  SetEngineRandomState(1);
  MapData& map = game.AddMap({7, 7});
  map.header.loopsX = map.header.loopsY = true;
  // Counting from 1 leaves tile 0, 0 to the player.
  for (int i = 1; i <= 20; ++i) {
    const MoveRoute wander = {.type = MoveType::kRandom, .speed = kFastestLevel, .frequency = kFastestLevel};
    test::AddEvent(map, {i % 7, i / 7 * 2}, {{.graphic = "ant.png", .route = wander}});
  }
  auto& play = Play();
  const Game_Map& world = play.world.map;
  int moving = 0;
  for (int frame = 0; frame < 300; ++frame) {
    play.Step();
    for (const Game_Event& event : world.events) {
      moving += event.IsMoving();
      ASSERT_FALSE(world.Overlap(event.position, Player().position));
      for (int other = 0; other < event.id; ++other) ASSERT_FALSE(world.Overlap(event.position, Event(other).position));
    }
  }
  // Guards against a pass in which nobody moved.
  EXPECT_GT(moving, 500);
}

}  // namespace
}  // namespace kest
