/*
 * Writes a running World to bytes, reads it into a new one and checks that play goes on as before.
 * Save and Load use the same buffer call for both directions, and Load yields nothing once the
 * buffer has failed, so a half-read world does not reach a test. After loading, the tile layers
 * must be read again from the game data with ReloadTileLayers before play goes on.
 */
#include "runtime/support/random.h"
#include "world_fixture.h"

namespace kest {
namespace {

class Saving : public WorldTest {
 protected:
  // Leaves walkers in mid-step, frames in mid-wait and a tile changed.
  test::TestWorld& PlayAWhile() {
    const auto ticks = ShareCommands({Host::Mark(1), Host::Wait(7), Host::Set(variable_id::OwnMapSelf(0), 9)});
    game.AddCommonEvent(
        {.trigger = CommonTrigger::kParallel, .commands = ShareCommands({Host::Wait(5), Host::Mark(2)})});
    MapData& map = AddMap({"......", "......", "......", ".....#"});
    test::AddEvent(map, {3, 2},
                   {{.graphic = "ant.idle.png",
                     .trigger = Trigger::kParallel,
                     .route = {.type = MoveType::kRandom, .frequency = 5},
                     .commands = ticks}});
    auto& play = Play();
    SetVariableString(play.context, variable_id::String(4), "four");
    play.world.map.SetTile(2, 1, 1, 7);
    Player().ForceRoute({.commands = {Step(Direction::kRight), {MoveCode::kJump, 1, 1}, Step(Direction::kDown)}});
    play.Step(13);
    return play;
  }

  static std::vector<std::byte> Save(World& world) {
    return WriteFields(kSaveFormat, [&](SaveBuffer& buffer) { buffer(world); }).value();
  }

  static std::optional<World> Load(std::vector<std::byte> bytes) {
    World spare;
    SaveBuffer buffer = SaveBuffer::Read(std::move(bytes), kSaveFormat);
    buffer(spare);
    return buffer.Failed() ? std::nullopt : std::optional(std::move(spare));
  }
};

TEST_F(Saving, ALoadedWorldGoesOnExactlyAsTheSavedOneDid) {
  auto& play = PlayAWhile();
  const auto playOn = [&] {
    // Wandering draws random numbers, so both runs need the same state at the start.
    SetEngineRandomState(5);
    play.host.marks.clear();
    std::vector<Point> seen;
    for (int frame = 0; frame < 90; ++frame) {
      play.Walk(Direction::kRight, 1);
      for (const int id : {0, kPlayerId, kFirstFollowerId}) {
        const Game_Character& character = *play.world.FindCharacter(id);
        // The second point merely packs the pattern and the jump height.
        seen.insert(seen.end(), {character.GetFinePosition(), {character.pattern, character.GetJumpHeight()}});
      }
    }
    return std::pair(seen, play.host.marks);
  };
  const auto save = Save(play.world);
  const auto firstTime = playOn();

  World spare = Load(save).value();
  ASSERT_TRUE(spare.map.ReloadTileLayers(play.data));
  play.world = std::move(spare);
  // A tile changed during play must come back on top of the reloaded layers.
  EXPECT_EQ(play.world.map.Layers().At(2, 1, 1), 7);
  EXPECT_FALSE(play.world.map.IsPassable({10, 6}));
  EXPECT_EQ(GetVariableString(play.context, variable_id::String(4)), "four");
  EXPECT_EQ(GetVariableNumber(play.context, variable_id::MapSelf(0, 0)), 9);
  EXPECT_EQ(playOn(), firstTime);
}

TEST_F(Saving, ACutOffWorldNeverLoads) {
  const auto save = Save(PlayAWhile().world);
  // Tries each shorter prefix, from no bytes to all but the last.
  for (auto end = save.begin(); end != save.end(); ++end) ASSERT_FALSE(Load({save.begin(), end}));
}

TEST_F(Saving, KeepsTheDeepestChainOfCalls) {
  World world;
  world.mainFrame.Start(Marks(0), {});
  for (int depth = 1; depth <= InterpreterFrame::kMaxCallDepth; ++depth) {
    // Calling from the innermost frame makes the chain one deeper each time; the last call carries
    // the number 500.
    world.mainFrame.Innermost().Call(Marks(depth), {.commonEventId = depth});
  }
  world.mainFrame.Innermost().waitsForWindow = true;

  World loaded = Load(Save(world)).value();
  const InterpreterFrame& innermost = *loaded.FindFrame({});
  EXPECT_EQ(innermost.scope.commonEventId, 500);
  // The wait for a window is not carried over by a save.
  EXPECT_FALSE(innermost.waitsForWindow);
}

TEST_F(Saving, AMapThatShrankSinceDoesNotStrandThePlayer) {
  game.AddMap({9, 9});
  auto& play = Play({8, 8});
  play.world = Load(Save(play.world)).value();
  game.maps[0].layers = TileLayers({3, 3});
  game.WriteTo("Data");
  ASSERT_TRUE(play.world.map.ReloadTileLayers(play.data));
  play.Walk(Direction::kLeft, 2);
  // The saved position 16, 16 lies outside the new 3 by 3 map; the player is put on the last tile,
  // at 4, 4, and one half-tile step left gives x 3.
  EXPECT_EQ(Player().position, (Point{3, 4}));
}

}  // namespace
}  // namespace kest
