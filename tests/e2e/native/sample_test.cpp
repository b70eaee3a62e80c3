// The whole sample game under the sanitizers.
#include <gtest/gtest.h>

#include "media/base/memory.h"
#include "runtime/support/random.h"
#include "runtime/world/variables.h"
#include "support/event_script/event_script.h"
#include "support/played_sample/native/played_sample.h"

namespace test {
namespace {

using namespace sample;

TEST(SampleGame, PlaysToItsEndInLittleMemory) {
  PlayedSample played;
  std::size_t peak = 0;
  // Keeps the highest total seen at any frame, since the total at the end would miss what was
  // freed on the way.
  played.onFrame = [&] { peak = std::max(peak, varur::GetTrackedAllocTotal()); };

  played.GoToTheShrine();
  played.Talk();
  played.WalkTo(kDownKey, kWood, kEndOfRoad);
  played.WalkTo(kRightKey, kCape, kBesideKeeper);
  played.Talk();

  EXPECT_EQ(played.Value(kQuest), kLampLit);
  EXPECT_EQ(played.ErrorLog(), "");
  // The lower bound, 1,228,800 bytes, makes the test fail if the allocator's count stays at zero,
  // which the upper bound alone would let pass.
  EXPECT_GT(peak, 640u * 480 * 4);
  EXPECT_LT(peak, 64u << 20);
  RecordProperty("peakBytes", std::to_string(peak));
}

// The fireflies wander at random, so their places tell whether every frame and every random number was the same.
std::vector<int> Fingerprint(PlayedSample& played) {
  const kest::World& world = played.Game().world;
  std::vector<int> values = {world.map.Id(), world.player.position.x, world.player.position.y, played.Value(kQuest),
                             static_cast<int>(kest::EngineRandomState())};
  // Adds two values for each event, so a different number of events also makes two fingerprints
  // unequal.
  for (const kest::Game_Event& event : world.map.events)
    values.insert(values.end(), {event.position.x, event.position.y});
  return values;
}

TEST(SampleGame, AReplayEndsInTheSameStateAsItsRecording) {
  // The test asks for the save and the replay through a variable, which is no part of the recording.
  using namespace script;
  constexpr kest::VariableId kRequest = kest::variable_id::Number(90);
  enum Request { kNothing, kSave, kReplay };
  const auto on = [](Request request, const Script& action) {
    // The request is cleared before the action, so that the state being saved no longer holds it
    // and the automatic event does not start over with the same request.
    return If({kRequest, kest::Comparison::kEqual, request}, {Set(kRequest, kNothing), action});
  };
  GameBuilder game = DescribeGame();
  game.AddCommonEvent({.trigger = kest::CommonTrigger::kAutomatic,
                       .condition = {kRequest, kest::Comparison::kNotEqual, kNothing},
                       .commands = Script{on(kSave, Save(1)), on(kReplay, Replay(1))}});
  PlayedSample played(game);
  const auto ask = [&](Request request) {
    SetVariableNumber(played.runtime->Run()->interpreter.Context(), kRequest, request, {});
    // The variable alone does nothing; the automatic event needs this frame to notice it.
    played.RunFrames(1);
  };

  played.GoToTheShrine();
  played.Talk();
  // Both are taken before the save is asked for, because asking runs a frame of its own.
  const int lastFrame = played.Game().screen.frameCounter;
  const std::vector<int> recorded = Fingerprint(played);
  ask(kSave);
  // Moves the game away from the recorded state, so that the fingerprints cannot match merely
  // because nothing happened.
  played.WalkTo(kDownKey, kWood, kEndOfRoad);

  ask(kReplay);
  // Shows that the replay has gone back to before the quest; otherwise the wait below could begin
  // from the wrong state.
  ASSERT_EQ(played.Value(kQuest), kNotAsked);
  ASSERT_TRUE(played.RunUntil([&] { return played.Game().screen.frameCounter == lastFrame; }));
  EXPECT_EQ(Fingerprint(played), recorded);
  // Equal fingerprints show only that the two states agree, so this also checks that the quest got
  // as far as it should.
  EXPECT_EQ(played.Value(kQuest), kCarryingEmber);
}

}  // namespace
}  // namespace test
