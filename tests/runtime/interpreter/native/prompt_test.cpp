/*
 * Types into the string prompt through a headless desktop: Enter stores the initial "ab" with what
 * was typed after it, while Escape leaves the target empty and system number 39 at -1.
 */
#include "../events.h"
#include "support/native/window/headless_desktop.h"

namespace kest {
namespace {

Script Ask(VariableId target) {
  return Command(CommandCode::kString, {StringOperation::kPrompt, target, 5, true}, {"ab"});
}

TEST(Prompt, TakesTypingUntilEnterOrEscape) {
  EventStage stage;
  stage.Run(
      {Set(variable_id::SystemNumber(40), 0), Set(variable_id::SystemNumber(41), 0), Ask(kText), Ask(kOtherText)});
  const test::Picture shown = test::ReadDrawTarget();
  EXPECT_GT(std::ranges::count(shown.pixels, 0xFFFFFF), 0);
  test::TypeText(u"cde\r");
  stage.Step(2);
  EXPECT_EQ(stage.Text(kText), "abcde");

  test::TypeText(u"x\x1B");
  ASSERT_TRUE(stage.Finish());
  EXPECT_EQ(stage.Text(kOtherText), "");
  EXPECT_EQ(stage.Number(variable_id::SystemNumber(39)), -1);
}

TEST(Prompt, IsFreedWhenItsEventIsEnded) {
  test::GameBuilder game = test::SmallGame();
  game.AddCommonEvent(
      {.trigger = CommonTrigger::kParallel, .condition = {kA, Comparison::kEqual, 0}, .commands = Ask(kText)});
  EventStage stage(game);
  // Setting kA to 1 ends the parallel event while its prompt is open, so the typed c must reach
  // the second prompt and not kText.
  stage.Run({Set(kA, 1), Ask(kOtherText)});
  stage.Step(2);
  test::TypeText(u"c\r");
  ASSERT_TRUE(stage.Finish());
  EXPECT_EQ(stage.Text(kOtherText), "abc");
  EXPECT_EQ(stage.Text(kText), "");
}

}  // namespace
}  // namespace kest
