/*
 * Runs short scripts through an EventStage and reads back the variables and error windows they
 * leave, to pin down arithmetic, branching, waiting, calls and error reports. Where order matters,
 * Mark appends digits to kA, so one number tells which lines ran, and a 9 among them means a wrong
 * one. A faulty command is reported and passed over, so the script's later lines still run.
 * TakeErrors also empties the record, so a later check sees only new errors.
 */
#include <limits>

#include "events.h"
#include "runtime/data/data_file.h"
#include "runtime/support/game_profile.h"
#include "runtime/world/variables.h"

namespace kest {
namespace {

using enum Comparison;
using variable_id::OwnCommonSelf;

// A variable's first write takes the handler, and later ones the short cut; a database cell always takes the handler.
TEST(Arithmetic, IsDefinedForEveryPairOnBothPaths) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  constexpr VariableId kCell = variable_id::Cell(DatabaseKind::kChangeable, 0, 0, 0);
  // Results wrap to 32 bits: 65536 * 65537 is 2^32 + 65536, which leaves 65536. Division truncates
  // toward zero. Dividing by 0 yields 0 and kMin / -1 yields kMin, both of which are undefined in
  // plain C++.
  const struct {
    int left;
    Operator operation;
    int right, result;
  } cases[] = {
      {kMax, Operator::kAdd, 1, kMin},
      {3, Operator::kSubtract, 5, -2},
      {65536, Operator::kMultiply, 65537, 65536},
      {-7, Operator::kDivide, 2, -3},
      {7, Operator::kDivide, 0, 0},
      {kMin, Operator::kDivide, -1, kMin},
      {7, Operator::kDivide, -1, -7},
      {-7, Operator::kRemainder, 4, -3},
      {7, Operator::kRemainder, 0, 0},
      {kMin, Operator::kRemainder, -1, 0},
  };
  EventStage stage;
  for (const auto& [left, operation, right, result] : cases) {
    SetVariableNumber(stage.run->interpreter.Context(), kB, left);
    SetVariableNumber(stage.run->interpreter.Context(), kC, right);
    stage.Run({Calculate(kA, kB, operation, kC), Calculate(kCell, kB, operation, kC)});
    EXPECT_EQ(stage.Number(kA), result) << left << " and " << right;
    EXPECT_EQ(stage.Number(kCell), result) << left << " and " << right;
  }
}

TEST(Arithmetic, KeepsSelfVariablesApartAndRefusesWrongTargets) {
  constexpr VariableId kOwn = variable_id::OwnMapSelf(9);
  test::GameBuilder game = test::SmallGame();
  for (const int step : {1, 100}) {
    // Both events name the same variable. Five turns give 5 and 500; a shared variable would read
    // 505 in both places.
    test::AddEvent(game.maps[0], {4, 4}, {{.trigger = Trigger::kParallel, .commands = Add(kOwn, step)}});
  }
  const int common = game.AddCommonEvent({.commands = Script{Set(OwnCommonSelf(20), 1), Set(OwnCommonSelf(5), 1)}});
  EventStage stage(game);
  stage.Step(3);
  EXPECT_EQ(stage.Number(variable_id::MapSelf(0, 9)), 5);
  EXPECT_EQ(stage.Number(variable_id::MapSelf(1, 9)), 500);

  stage.Run({Set(5, 1), Set(kOwn, 1), Set(variable_id::Number(100), 1), Call(common)});
  // Nothing has cleared the errors since the stage was made, so one from the parallel events would
  // raise this count too.
  EXPECT_EQ(stage.errors.windows.size(), 4u) << stage.errors.Text();
}

TEST(Flow, FollowsBlocksAndJumps) {
  EventStage stage;
  stage.Run({
      If({1, kEqual, 1}, {Mark(1), If({1, kEqual, 2}, Mark(9))}, Mark(9)),
      If({1, kGreater, 2}, {If({1, kEqual, 1}, Mark(9), Mark(9))}, {If({6, kHasBits, 2}, Mark(2), Mark(9))}),
      Label("again"),
      Add(kB, 1),
      If({kB, kAtMost, 2}, {Mark(3), Jump("again")}),
      SetText(kText, "door \\v[1]"),
      Jump("\\s[0]"),
      Mark(9),
      Label("door 3"),
      IfText(kText, TextComparison::kContains, "or", Mark(4), Mark(9)),
      IfText(kText, TextComparison::kNotEqual, "door \\v[1]", Mark(9), Mark(5)),
  });
  // The nested conditions give 1 and 2, and the loop gives two 3s before kB reaches 3 and ends it.
  // The jump to \s[0] then resolves to "door 3", and the text conditions add 4 and 5.
  EXPECT_EQ(stage.Number(kA), 123345);
  EXPECT_EQ(TakeErrors(stage), "");
}

TEST(Flow, WaitsTheSameTimeAtAnyFrameRate) {
  EventStage stage;
  for (const int divisor : {1, 2}) {
    GameProfile profile = CurrentGameProfile();
    profile.frameDivisor = divisor;
    SetGameProfile(profile);
    // Run steps the first frame and Wait(0) takes none. Wait(6) lasts 6 frames at divisor 1 and 3
    // at divisor 2, so the second mark must still be missing one step before that.
    stage.Run({Set(kA, 0), Wait(0), Mark(1), Wait(6), Mark(2)});
    stage.Step(6 / divisor - 1);
    EXPECT_EQ(stage.Number(kA), 1);
    stage.Step();
    EXPECT_EQ(stage.Number(kA), 12);
  }
}

TEST(Calls, PassArgumentsWaitAndYieldResults) {
  test::GameBuilder game = test::SmallGame();
  const CommonEvent greet = {.id = 40,
                             .name = "Greet",
                             .commands = Script{Wait(1), SetText(OwnCommonSelf(6), "\\cself[5] \\cself[0]")},
                             .numberArguments = 1,
                             .textArguments = 1,
                             .resultVariable = 6};
  game.otherFiles["greet.common"] = EncodeDataFile(FileKind::kCommonEvent, greet);
  // Added first to take number 0, so that the next event gets number 1, by which it calls itself.
  game.AddCommonEvent(greet);
  // Euclid's algorithm, which passes its own variables on in swapped order.
  const int divisor = game.AddCommonEvent(
      {.commands = If({OwnCommonSelf(1), kNotEqual, 0},
                      {Calculate(OwnCommonSelf(0), OwnCommonSelf(0), Operator::kRemainder, OwnCommonSelf(1)),
                       Call(1, {OwnCommonSelf(1), OwnCommonSelf(0)})}),
       .numberArguments = 2,
       .resultVariable = 0});
  EventStage stage(game);
  // Own variables belong to the event, not to one call: through (1071, 462), (462, 147), (147, 21)
  // and (21, 0) the innermost call leaves 21 in variable 0, and the outermost yields it. Both
  // arguments must be read before either is written, or the swap would lose one.
  stage.Run({Call(divisor, {1071, 462}, {}, kA),
             Command(CommandCode::kCall, {CallOperation::kByName, kText, kA}, {"Greet", "Hello"}),
             Command(CommandCode::kCommonFile, {kOtherText}, {"greet.common", "\\s[0]!"})});
  EXPECT_EQ(stage.Text(kText), "");
  ASSERT_TRUE(stage.Finish());
  // The event from the file gets "Hello 21!" as its text and no number, which reads as 0.
  EXPECT_EQ(stage.Text(kOtherText), "Hello 21! 0");
  EXPECT_EQ(TakeErrors(stage), "");
}

TEST(Calls, StopAtFiveHundredLevels) {
  test::GameBuilder game = test::SmallGame();
  game.AddCommonEvent({.commands = Script{Add(kA, 1), Call(0), Add(kB, 1)}});
  EventStage stage(game);
  stage.Run({Call(0), Set(kC, 1)});
  // The call that would open level 501 is reported and skipped, and then all 500 levels go on to
  // their last line.
  EXPECT_EQ(stage.Number(kA), 500);
  EXPECT_EQ(stage.Number(kB), 500);
  EXPECT_EQ(stage.Number(kC), 1);
  EXPECT_THAT(TakeErrors(stage), HasSubstr("hierarchy 500"));
}

TEST(Errors, NameTheCallersAndTheLine) {
  test::GameBuilder game = test::SmallGame();
  const VariableId path = variable_id::SystemString(103);
  game.AddCommonEvent(
      {.commands =
           Script{Command(CommandCode::kString, {StringOperation::kAssign, kText}, {"\\sysS[103]"}), Jump("nowhere")}});
  test::AddEvent(game.maps[0], {1, 2}, {{.commands = Script{Set(kA, 1), Set(kA, 2), Call(0)}}});
  EventStage stage(game);
  stage.Tap(kDecide);
  ASSERT_EQ(stage.errors.windows.size(), 1u);
  EXPECT_EQ(stage.errors.windows[0].location,
            "Process mark:[MapEv 0 CommonEv 0 (Ev0 Common0 line1 <- Ev0  line2) Line 1] ");
  // System string 103 gives the path the other way round, outermost first, and is empty once no
  // event runs.
  EXPECT_EQ(stage.Text(kText), "Ev0  line2 -> \r\nEv0 Common0 line0");
  EXPECT_EQ(stage.Text(path), "");
}

TEST(Errors, AreReportedAndPassedOver) {
  using enum CommandCode;
  const std::pair<Script, const char*> cases[] = {
      {EventCommand{{999}}, "no command 999"},
      {Command(kSave, {7, 0}), "no command 70"},
      {Command(kSave), "no command 70"},
      {Command(kWait, {1, 2}), "Command 27 has the wrong number of arguments (numbers: 2, texts: 0)"},
      {Command(kMessage), "Command 101 has the wrong number"},
      {Command(kVariable, {kB, 1, 5, 1}), "argument 5, which is not within 0 to 4"},
      {Call(3), "commonEv 3"},
      {Move(9, {}), "no character 9"},
      {Move(kThisEvent, {}), "this Event"},
      {Command(kTileSet, {1}), "argument 1"},
      {SetTile(0, {8, 0}, 1), "X 8 Y 0"},
      {Set(variable_id::SystemNumber(28), 1), "9000028"},
      {Save(-1), "argument -1"},
  };
  EventStage stage;
  for (const auto& [script, message] : cases) {
    stage.Run({Set(kA, 0), script, Set(kA, 1)});
    const std::string errors = TakeErrors(stage);
    EXPECT_THAT(errors, HasSubstr(message));
    EXPECT_THAT(errors, HasSubstr("Line 1]"));
    EXPECT_EQ(stage.Number(kA), 1) << message;
  }
}

TEST(EndlessEvent, StopsEveryEventForOneFrame) {
  test::GameBuilder game = test::SmallGame();
  game.AddCommonEvent({.trigger = CommonTrigger::kParallel, .commands = Add(kB, 1)});
  EventStage stage(game);
  const int before = stage.Number(kB);
  stage.Run({Label("top"), Add(kA, 1), If({kC, kEqual, 0}, Jump("top"))});
  EXPECT_THAT(TakeErrors(stage), HasSubstr("5 000 000"));
  EXPECT_EQ(stage.run->interpreter.CommandCounter(), 5'000'000);
  EXPECT_EQ(stage.Number(kA), 1'666'667);  // The label once, then three commands a turn.
  EXPECT_EQ(stage.Number(kB), before);

  // Makes the loop's condition false, so that it cannot use up the next frame too and the parallel
  // event gets its turn.
  SetVariableNumber(stage.run->interpreter.Context(), kC, 1);
  stage.Step();
  EXPECT_EQ(stage.Number(kB), before + 1);
  EXPECT_EQ(TakeErrors(stage), "");
}

TEST(Flow, ResetAndEndRunNothingMore) {
  EventStage stage;
  stage.Run({Reset(), Mark(1)});
  EXPECT_EQ(stage.Game().system.sceneState, SceneState::kReset);
  EXPECT_EQ(stage.Number(kA), 0);
  stage.Restart();
  EXPECT_EQ(stage.Number(variable_id::SystemNumber(120)), 2);
  stage.Run({EndGame(), Mark(1)});
  EXPECT_EQ(stage.Game().system.sceneState, SceneState::kQuit);
  EXPECT_EQ(stage.Number(kA), 0);
}

}  // namespace
}  // namespace kest
