/*
 * Plays small maps frame by frame to check when events start, what they hold up and when they end.
 * Tests build maps and events in game, start them with Play and advance time with Step or Walk;
 * commands leave numbers in host.marks, whose order is the order of execution. Maps are built in
 * tiles, while positions count half tiles, so tile 3 is position 6. The events with a graphic stop
 * the player beside them, while those without one are touched underfoot.
 */
#include "world_fixture.h"

namespace kest {
namespace {

using enum Direction;
using testing::ElementsAre;
using testing::IsEmpty;
using Events = WorldTest;

constexpr VariableId kSwitch = variable_id::Number(0);
constexpr Condition kSwitchIsOn = {kSwitch, Comparison::kAtLeast, 1};
constexpr PlayerInput kAction = {.action = true};

TEST_F(Events, TheLastPageWhoseConditionsAllHoldIsActive) {
  const Condition selfIsTwo = {variable_id::OwnMapSelf(0), Comparison::kEqual, 2};
  test::AddEvent(game.AddMap({5, 5}), {2, 2},
                 {{.graphic = "a.png", .conditions = {kSwitchIsOn}},
                  {.graphic = "b.png", .direction = kUp, .conditions = {kSwitchIsOn, {}, {}, selfIsTwo}}});
  auto& play = Play();
  const auto graphicAfter = [&](VariableId id, int value, Appearance appearance = Appearance::kFromPage) {
    SetVariableNumber(play.context, id, value);
    UpdateEvents(play.context, appearance);
    return Event(0).graphic;
  };
  EXPECT_EQ(graphicAfter(variable_id::MapSelf(0, 0), 2), "");
  EXPECT_EQ(graphicAfter(kSwitch, 1), "b.png");
  EXPECT_EQ(Event(0).direction, kUp);
  // kKeep changes to page 0 without taking its graphic a.png.
  EXPECT_EQ(graphicAfter(variable_id::MapSelf(0, 0), 3, Appearance::kKeep), "b.png");
  EXPECT_EQ(Event(0).PageIndex(), 0);
  EXPECT_EQ(graphicAfter(kSwitch, 0), "");
}

TEST_F(Events, ActionStartsTheEventInFrontAndHoldsThePlayer) {
  const auto talk = ShareCommands({Host::Mark(1), Host::Wait(20), Host::Mark(2)});
  test::AddEvent(game.AddMap({5, 5}), {2, 0}, {{.graphic = "cat.png", .commands = talk}});
  auto& play = Play({1, 0});
  // The player does not face the cat yet, so this action starts nothing; walking against it turns
  // the player.
  play.Step(1, kAction);
  play.Walk(kRight, 20);
  EXPECT_THAT(play.host.marks, IsEmpty());

  play.Step(2, kAction);
  EXPECT_THAT(play.host.marks, ElementsAre(1));
  EXPECT_EQ(Event(0).direction, kLeft);
  EXPECT_EQ(play.world.mainFrame.scope.mapEventId, 0);
  // Mark 1 came in the first action frame; after 20 frames of waiting mark 2 falls in frame 21,
  // the last of 2 + 19.
  play.Walk(kDown, 19);
  EXPECT_EQ(Player().position, (Point{2, 0}));
  EXPECT_THAT(play.host.marks, ElementsAre(1, 2));
}

TEST_F(Events, TouchFiresOncePerContactUnderfootAndOnBumping) {
  MapData& map = game.AddMap({8, 1});
  test::AddEvent(map, {0, 0}, {{.trigger = Trigger::kPlayerTouch, .commands = Marks(1)}});
  test::AddEvent(map, {2, 0}, {{.trigger = Trigger::kPlayerTouch, .commands = Marks(2)}});
  test::AddEvent(map, {5, 0}, {{.graphic = "door.png", .trigger = Trigger::kPlayerTouch, .commands = Marks(3)}});
  auto& play = Play();
  // Three half-tile steps end at x 3, which overlaps the event at x 4; its mark comes with the
  // next frame. The event under the starting tile stays silent.
  play.Walk(kRight, 3 * kStepFrames);
  EXPECT_THAT(play.host.marks, IsEmpty());
  // A jump in place must not count as a new contact.
  Player().ForceRoute({.commands = {{MoveCode::kJump, 0, 0}}});
  play.Step();
  EXPECT_THAT(play.host.marks, ElementsAre(2));
  play.Step(30);
  // Five steps lead from x 3 to 8, beside the door at 10; the extra frame bumps into it.
  play.Walk(kRight, 5 * kStepFrames + 1);
  EXPECT_THAT(play.host.marks, ElementsAre(2, 3));
  EXPECT_EQ(Player().position, (Point{8, 0}));
}

TEST_F(Events, OnlyEventTouchFiresWhenTheEventWalksIntoThePlayer) {
  MapData& map = game.AddMap({7, 1});
  const MoveRoute chase = {.type = MoveType::kTowardPlayer, .frequency = kFastestLevel};
  test::AddEvent(map, {0, 0},
                 {{.graphic = "dog.png", .trigger = Trigger::kPlayerTouch, .route = chase, .commands = Marks(1)}});
  test::AddEvent(map, {6, 0},
                 {{.graphic = "bee.png", .trigger = Trigger::kEventTouch, .route = chase, .commands = Marks(2)}});
  auto& play = Play({3, 0});
  // After four steps the dog stands at 4 and the bee at 8, on either side of the player at 6; the
  // extra frame makes both bump.
  play.Step(4 * kStepFrames + 1);
  EXPECT_THAT(play.host.marks, ElementsAre(2));
  EXPECT_TRUE(Event(0).position.x == 4 && Event(1).position.x == 8);
}

TEST_F(Events, AutomaticEventsTakeTurnsUntilTheirConditionsEnd) {
  const Condition switchIsOff = {kSwitch, Comparison::kEqual, 0};
  game.AddCommonEvent({.trigger = CommonTrigger::kAutomatic,
                       .condition = switchIsOff,
                       .commands = ShareCommands({Host::Mark(1), Host::Set(kSwitch, 1)})});
  test::AddEvent(game.AddMap({5, 5}), {2, 2}, {{.trigger = Trigger::kAutomatic, .commands = Marks(2)}});
  auto& play = Play();
  play.Walk(kRight, 3);
  // The common event goes first and turns its own condition off; the map event then runs once in
  // each of the two frames left.
  EXPECT_THAT(play.host.marks, ElementsAre(1, 2, 2));
  EXPECT_EQ(Player().position, Point{});
}

TEST_F(Events, ParallelEventsRunBesideThePlayerAndStopWithTheirCondition) {
  const auto ticks = [](int mark) { return ShareCommands({Host::Mark(mark), Host::Wait(2), Host::Mark(-mark)}); };
  game.AddCommonEvent({.commands = Marks(9)});
  game.AddCommonEvent({.trigger = CommonTrigger::kParallel, .condition = kSwitchIsOn, .commands = ticks(2)});
  test::AddEvent(game.AddMap({5, 5}), {2, 2},
                 {{.trigger = Trigger::kParallel, .conditions = {kSwitchIsOn}, .commands = ticks(1)}});
  auto& play = Play();
  SetVariableNumber(play.context, kSwitch, 1);
  play.Walk(kRight, 4);
  // Frame 1 gives 1 and 2, the wait ends in frame 3 with -1 and -2, and both start over in frame
  // 4.
  EXPECT_THAT(play.host.marks, ElementsAre(1, 2, -1, -2, 1, 2));
  EXPECT_EQ(Player().position.x, 1);

  SetVariableNumber(play.context, kSwitch, 0);
  play.Step(5);
  // Both are dropped in mid-wait, so no further -1 or -2 arrives.
  EXPECT_EQ(play.host.marks.size(), 6u);
  EXPECT_TRUE(play.world.parallelCommonEvents.empty() && !Event(0).frame.Running());
}

TEST_F(Events, ATransferEndsTheMapsFramesButNotTheMainOne) {
  MapData& first = game.AddMap({5, 5});
  test::AddEvent(first, {0, 1}, {{.commands = ShareCommands({Host::Wait(3), Host::Mark(1)})}});
  MapData& second = game.AddMap({5, 5});
  second.header = {.distantView = "sky.png", .music = MapSound{"field.ogg"}};
  // Has the same index as the event of the first map, so the old owner must not find this one
  // instead.
  test::AddEvent(second, {0, 1}, {{}});
  auto& play = Play();
  const FrameOwner owner = Event(0).frame.owner;
  EXPECT_EQ(play.world.FindFrame(owner), &Event(0).frame);

  play.Step(1, kAction);
  play.Transfer(1, {4, 4});
  play.Step(3);
  // The event was started by action and runs in the main frame, which survives the transfer.
  EXPECT_THAT(play.host.marks, ElementsAre(1));
  EXPECT_EQ(play.world.FindFrame(owner), nullptr);
  EXPECT_EQ(play.host.distantView, "sky.png");
  EXPECT_THAT(play.host.sounds, ElementsAre(testing::Pair(WorldHost::SoundChannel::kMusic, "field.ogg")));

  EXPECT_FALSE(play.world.map.Setup(play.context, 2));
  EXPECT_EQ(play.world.map.Id(), 1);
}

TEST_F(Events, ATestPlayReloadTakesEditsButKeepsTheChangeableDatabase) {
  game.user = game.changeable = {{{"", {test::NumberItem("")}}, {{"", {1}}}}};
  MapData& map = game.AddMap({5, 5});
  auto& play = Play({3, 3});

  game.user[0].rows[0].cells = game.changeable[0].rows[0].cells = {2};
  test::AddEvent(map, {1, 1}, {{}});
  game.WriteTo("Data");
  ReloadTestPlayData(play.context);
  EXPECT_EQ(play.data.databases.user.GetInt(0, 0, 0), 2);
  EXPECT_EQ(play.data.databases.changeable.GetInt(0, 0, 0), 1);
  EXPECT_EQ(play.world.map.events.size(), 1u);
  EXPECT_EQ(Player().position, (Point{6, 6}));
}

}  // namespace
}  // namespace kest
