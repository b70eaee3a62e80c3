/*
 * Drives messages, choices, key input and system values by running a script, stepping frames and
 * tapping keys, then reading the variables. A script that waits for an answer stays where it is
 * between steps, so the checks in the middle of a test show how far it has come. Mark appends a
 * decimal digit to kA, so 12 means that Mark(1) ran and then Mark(2).
 */
#include "events.h"

namespace kest {
namespace {

using enum CommandCode;
using variable_id::SystemNumber;

constexpr int kTimeToOpen = 30;

TEST(Message, HoldsItsEventAndMakesOthersQueue) {
  test::GameBuilder game = test::SmallGame();
  // Setting kB to 0 at the end takes away the event's own condition; otherwise it would start over
  // and show "second" again.
  game.AddCommonEvent({.trigger = CommonTrigger::kParallel,
                       .condition = {kB, Comparison::kEqual, 1},
                       .commands = Script{Say("second"), Mark(2), Set(kB, 0)}});
  EventStage stage(game);
  // The line "@4" is taken off the message and its number lands in system number 0, while system
  // string 26 is put in front of what remains.
  stage.Run({SetText(variable_id::SystemString(26), "<"), Set(kB, 1), Say("@4\nfirst \\v[1]"), Mark(1)});
  stage.Step(kTimeToOpen);
  EXPECT_EQ(stage.Game().system.pendingMessage, "<first 1");
  EXPECT_EQ(stage.Number(SystemNumber(0)), 4);
  EXPECT_EQ(stage.Number(kA), 0);

  stage.Tap(kDecide);
  stage.Step(kTimeToOpen);
  EXPECT_EQ(stage.Game().system.pendingMessage, "<second");
  EXPECT_EQ(stage.Number(kA), 1);
  stage.Tap(kCancel);
  EXPECT_EQ(stage.Number(kA), 12);
}

TEST(Choice, RunsOnlyTheChosenBranch) {
  // Cancel answers with branch 2, so the inner choice marks 3 for kCancel and 2 for kDecide on its
  // first entry. The 9s stand in branches that must not run.
  const Script inner = Choose({{"a", Mark(2)}, {"b", Mark(9)}, {"c", Mark(3)}}, 2);
  const Script outer = {Set(kA, 0), Say("Well?"), Choose({{"x", Mark(9)}, {"y", {Mark(1), inner}}, {"z", Mark(9)}})};
  EventStage stage;
  for (const auto& [answer, marks] : {std::pair(kDecide, 12), std::pair(kCancel, 13)}) {
    stage.Run(outer);
    stage.Step(kTimeToOpen);
    // The outer choice names no cancel branch, so this tap must leave it open.
    stage.Tap(kCancel);
    stage.Tap(key::kDown);
    EXPECT_EQ(stage.Number(SystemNumber(200)), 1) << "the message stays with its choice";
    EXPECT_EQ(stage.Number(SystemNumber(201)), 1);
    stage.Tap(kDecide);
    stage.Step(kTimeToOpen);
    EXPECT_EQ(stage.Number(SystemNumber(200)), 0);
    stage.Tap(answer);
    EXPECT_EQ(stage.Number(kA), marks);
  }
}

TEST(Choice, WithoutTextsGivesTheCancelResult) {
  EventStage stage;
  // With no text to show, a choice takes its cancel branch at once, and an empty message does not
  // wait either. "Still read" does hold the script, so the second mark comes only after the tap.
  stage.Run({Say(""), Choose({{"", Mark(9)}, {"", Mark(1)}}, 1), Say("Still read"), Choose({{"", Mark(2)}}, 0)});
  stage.Step(kTimeToOpen);
  EXPECT_EQ(stage.Number(kA), 1);
  stage.Tap(kDecide);
  EXPECT_EQ(stage.Number(kA), 12);
}

TEST(KeyInput, WaitsForANewPress) {
  EventStage stage;
  stage.Game().world.mainFrame.Start(
      Script{ReadButtons(kA, kButtonDecide | kButtonUp), WaitForButtons(kB, kButtonDecide | kButtonCancel),
             Command(kKeyInput, {KeyInputOperation::kKeyboard, kC, 0, true})},
      {});
  // kDecide is in the mask of the wait but was already down when the wait began, so holding it for
  // 40 frames does not count as a press.
  stage.Step(40, {kDecide, key::kLeft});
  EXPECT_EQ(stage.Number(kA), kButtonDecide);
  EXPECT_EQ(stage.Number(kB), 0);
  stage.Step(2, {kCancel});
  EXPECT_EQ(stage.Number(kB), kButtonCancel);
  EXPECT_EQ(stage.Number(kC), 0);
  stage.Step(1, {kCancel, key::k1});
  EXPECT_EQ(stage.Number(kC), 100 + key::k1);
}

TEST(KeySettings, ForceForOneFrameWhatIsDisabled) {
  EventStage stage;
  stage.Run({Command(kEnableInput, {EnableInputOperation::kButtons, kButtonDecide, false}), EnableMovement(false),
             Command(kForceInput, {ForceInputOperation::kButtons, kButtonDecide}),
             Command(kForceInput, {ForceInputOperation::kMousePosition, 7, 9}), Wait(1), ReadButtons(kA, -1),
             Set(kC, SystemNumber(205)), Wait(1), ReadButtons(kB, -1)});
  // The held kDecide is disabled, so its bit in kA comes from the forcing and is gone a frame
  // later in kB. kRight can still be read although it no longer moves the player.
  stage.Step(20, {kDecide, key::kRight});
  EXPECT_EQ(stage.Number(kA), kButtonDecide | kButtonRight);
  EXPECT_EQ(stage.Number(kB), kButtonRight);
  EXPECT_EQ(stage.Number(kC), 9);
  EXPECT_EQ(stage.Game().world.player.position, (Point{2, 2}));
}

TEST(SystemValues, ReconfigureKeysAndStayInRange) {
  EventStage stage;
  stage.Run({Set(SystemNumber(52), 145), Set(SystemNumber(65), 999), Set(SystemNumber(33), 7), Set(SystemNumber(14), 2),
             Set(SystemNumber(22), 5), Command(kWriteSettings)});
  EXPECT_EQ(stage.Number(SystemNumber(53)), 144);
  EXPECT_EQ(stage.Text(variable_id::SystemString(0)), "X");
  EXPECT_EQ(stage.Number(SystemNumber(65)), 255);
  EXPECT_EQ(stage.Number(SystemNumber(14)), 2);
  EXPECT_EQ(stage.Number(SystemNumber(22)), 5);
  EXPECT_EQ(stage.Game().screen.speedFactor, 0.25F);
  EXPECT_THAT(test::ReadText("Game.ini"), HasSubstr("FrameSkip=2"));
  EXPECT_EQ(stage.Number(SystemNumber(9999)), 0);
  EXPECT_EQ(TakeErrors(stage), "");
}

}  // namespace
}  // namespace kest
