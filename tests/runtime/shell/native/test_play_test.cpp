// What only the game's author gets: the debug pages, overlay and window, and the reload.
#include "keyboard_fixture.h"
#include "media/input/input.h"
#include "runtime/shell/debug/debug_overlay.h"
#include "runtime/shell/debug/picture_pages.h"
#include "runtime/shell/debug/variable_pages.h"
#include "runtime/support/debug_log.h"
#include "runtime/support/text_encoding.h"
#include "runtime/world/variables.h"
#include "support/drawing/drawing.h"
#include "support/native/shell/machine.h"

namespace kest {
namespace {

using namespace test::script;
namespace key = varur::key;
using test::Machine;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The command line word that turns on test play. The tests that pass it along with
// Use_Debug_Window spell it out.
constexpr std::string_view kTestPlay = "Test_Of_Main";
// Lets events and tests signal each other: it starts at 0, and events wait for it to become 1.
constexpr VariableId kMark = variable_id::Number(0);

class TestPlay : public test::KeyboardFixture {
 protected:
  // Asked for anew each time, because a reload or reset replaces the run and with it the context.
  // There must be a run when this is called.
  const WorldContext& Context() { return runtime->Run()->interpreter.Context(); }

  // By their separator lines, which are 40 pixels apart.
  static Step ExpectEntries(int expected) {
    // Returns a step that looks at the screen when its turn comes, not when the list of steps is
    // built.
    return [expected] {
      const test::Picture screen = test::ReadDrawTarget();
      int entries = 0;
      // One sample per entry, at y 54, 94, 134 and so on. On a screen 480 pixels high the last one
      // is at 454, which makes eleven entries a full page.
      for (int y = 54; y < screen.size.height; y += 40) entries += screen.At(600, y) == 0x7F7FFF;
      EXPECT_EQ(entries, expected);
    };
  }

  static Script TextPictures(int count) {
    Script all;
    // Each picture sits 30 pixels below the one before, so that a pointer position can pick out a
    // single one.
    for (int number = 1; number <= count; ++number) all += ShowText(number, "text", {0, number * 30});
    return all;
  }
};

TEST_F(TestPlay, PicturePagesTurnAndRememberTheirPlaceUntilReadToTheEnd) {
  // Fourteen pictures make a page of eleven and a page of three. Down on the last page stays
  // there, and leaving with the cancel key keeps the place.
  Play(kTestPlay, TextPictures(14));
  Operate(key::kF7, {ExpectEntries(11), Press(test::kDownKey), ExpectEntries(3), Press(test::kDownKey),
                     ExpectEntries(3), Press(test::kCancelKey)});
  // Opens on the second page, where the last visit ended. The decide key on the last page closes
  // the pages as read to the end, and so the next visit begins at the first page.
  Operate(key::kF7, {ExpectEntries(3), Press(test::kUpKey), ExpectEntries(11), Press(test::kDecideKey),
                     ExpectEntries(3), Press(test::kDecideKey)});
  Operate(key::kF7, {ExpectEntries(11), Press(key::kLeftControl)});

  // With Shift held only the pictures under the pointer are listed. At y 65 that is picture 2,
  // which begins at 60; picture 3 begins at 90.
  varur::SetMouseCursorPosition(5, 65);
  Hold(key::kLeftShift);
  Operate(key::kF7, {ExpectEntries(1), Press(test::kDecideKey)});
}

TEST_F(TestPlay, APictureIsDescribedWithTheCommandThatShowedIt) {
  // The colour code must vanish from the description and the line break must appear as a visible
  // \n. The two zoom values differ so that a mix-up of the axes would show.
  Play(kTestPlay, ShowText(7, "one\n\\c[0]two", {10, 20}, {.opacity = 128, .zoomX = 200, .zoomY = 50}));
  EXPECT_THAT(
      DescribePicture(Game(), *Game().pictures.Find(7)),
      ElementsAre(testing::MatchesRegex(R"(\*ID: 7 / X:10 Y:20 \[LU\] Size=X:[0-9]+ Y:[0-9]+ / String:one\\ntwo)"),
                  "  Opacity:128 / Angle:0 / Zoom X200％ Y50％ /Frame:rest 0 (Delay:0)",
                  HasSubstr("[Show] Ev [ Common0 / 1index ]")));
}

TEST_F(TestPlay, VariablePagesListEveryValueAndCutLongTextsBetweenCharacters) {
  // A named row gets its name in brackets after the value; string 1 has no name and shows empty
  // brackets.
  builder.system[system_type::kFirstVariableSet].rows[3].name = "gold";
  Play(kTestPlay, {Set(variable_id::Number(3), 250), SetText(variable_id::String(1), "あいうえおかきくけこさし")});
  const auto sections = ListVariables(Context());
  EXPECT_EQ(sections.at(0).lines.at(3), "* V0-03:  250(gold)");
  // The text has twelve characters and is cut after the tenth, at a whole character.
  EXPECT_EQ(sections.at(1).lines.at(1), "* S01:あいうえおかきくけこ()");

  // Some 200 lines, at 46 a column and two columns a page.
  const Step release = [] {};
  // The empty steps let go of the key, so each press counts as a new one and not as a key held on.
  // At 92 lines a page, some 200 lines take three pages and thus three presses.
  Operate(key::kF9, {Press(test::kDecideKey), release, Press(test::kDecideKey), release, Press(test::kDecideKey)});
}

TEST_F(TestPlay, ThePagesWorkOnATinyScreenAndEndWithTheWindow) {
  builder.basic.screenWidth = builder.basic.screenHeight = 20;
  // Without this the 20 by 20 screen would be snapped to one of the usual sizes and the test would
  // not be about a tiny one.
  builder.basic.snapScreenSize = false;
  Play(kTestPlay, TextPictures(2));
  Operate(key::kF7, {Press(test::kDecideKey), [] {}, Press(test::kDecideKey)});
  // Closing the window is itself the step here: the pages have to give up on their own, without
  // any key, and leave the end of the program to the next frame.
  Operate(key::kF9, {test::CloseWindow});
  EXPECT_FALSE(RunFrames(1));
}

// On a screen this small each picture and each variable line has a page of its own.
TEST_F(TestPlay, AKeyHeldOnGoesOnCountingFromPageToPage) {
  builder.basic.screenWidth = builder.basic.screenHeight = 20;
  builder.basic.snapScreenSize = false;
  for (const int type : {system_type::kSystemVariables, system_type::kSystemStrings})
    builder.system[type].rows.resize(1);  // A heading without lines would have a page to itself.
  // Forty pages are more than the 29 that the held key can turn, so the count is not stopped by
  // the last page.
  Play(kTestPlay, TextPictures(40));

  // New in the first pass, repeating from the 13th: 1 + 28 pages in 40 passes.
  std::deque<Step> steps(40, Press(test::kDownKey));
  steps.push_back(Press(key::kLeftControl));
  Operate(key::kF7, steps);
  // Passes 13 to 40 are 28 repeats, and with the first press that makes 29. A counter that began
  // again on each page would turn far fewer or far more.
  EXPECT_EQ(runtime->Run()->shell.picturePage, 29);

  // A first page with the first heading, then one a line. Repeating from the 31st pass, the last page closes in
  // pass lines + 30.
  std::size_t lines = 0;
  for (const VariableSection& section : ListVariables(Context())) lines += section.lines.size();
  // With 10 lines, for example, there are 11 pages to leave: one press in pass 1 and ten repeats
  // in passes 31 to 40, which is 10 + 30.
  Operate(key::kF9, std::deque<Step>(lines + 30, Press(test::kDecideKey)));
}

TEST_F(TestPlay, TheOverlayShowsWhileF8IsHeldAndNamesTheCalls) {
  // Common event 0 waits, and 1 to 3 each call the one before. Play adds its own script behind
  // them as number 4, so the chain runs from 4 down to 0.
  builder.AddCommonEvent({.commands = Wait(1000)});
  for (int callee = 0; callee < 3; ++callee) builder.AddCommonEvent({.commands = Call(callee)});
  Play(kTestPlay, Call(3));
  RunFrames(5);
  EXPECT_THAT(Title(), testing::MatchesRegex(R"(FPS\[Screen[0-9]+=0\.0ms<NoSkip>/Inner[0-9]+\]MouseX.*=0\.0ms)"));
  // Four calls fill a line of the description and the fifth goes on the next. Each call but the
  // last is followed by an arrow, even at the end of a line.
  EXPECT_THAT(
      DescribeCallChain(Game().world.mainFrame),
      ElementsAre("<Common4 1Line> -> <Common3 0Line> -> <Common2 0Line> -> <Common1 0Line> -> ", "<Common0 1Line>"));

  // The game stands in a long wait, so any pixel that differs later comes from the overlay. After
  // the key is let go, the picture must be the same to the last pixel.
  const test::Picture plain = test::ReadDrawTarget();
  Hold(key::kF8);
  RunFrames(3);
  EXPECT_GT(test::CountDifferentPixels(plain, test::ReadDrawTarget()), 1000);
  Hold(key::kF8, false);
  RunFrames(2);
  EXPECT_EQ(test::CountDifferentPixels(plain, test::ReadDrawTarget()), 0);
}

TEST_F(TestPlay, AFullLastLineOfCallsIsFollowedByAnEmptyOne) {
  builder.AddCommonEvent({.commands = Wait(1000)});
  for (int callee = 0; callee < 2; ++callee) builder.AddCommonEvent({.commands = Call(callee)});
  // The chain has exactly four calls this time. The line is full, the last call has no arrow, and
  // the empty line after it is part of the expected result.
  Play(kTestPlay, Call(2));
  EXPECT_THAT(DescribeCallChain(Game().world.mainFrame),
              ElementsAre("<Common3 1Line> -> <Common2 0Line> -> <Common1 0Line> -> <Common0 1Line>", ""));
}

TEST_F(TestPlay, TheOverlayListsOnlyParallelEventsThatAreStillRunning) {
  // Where the list of parallel common events begins.
  const auto listed = [] {
    const test::Picture screen = test::ReadDrawTarget();
    int white = 0;  // Or nearly.
    for (int y = 22; y < 34; ++y)
      for (int x = 120; x < 240; ++x) white += (screen.At(x, y) & 0xC0C0C0) == 0xC0C0C0;
    return white;
  };
  // An event that only sets a variable is over within its frame and must not be listed; one that
  // waits is still running when the overlay is drawn.
  for (const bool waits : {false, true}) {
    // Starts from an empty builder, or the second pass would still have the common event of the
    // first. Title, map and start therefore have to be set again.
    builder = {};
    builder.basic.title = "Tale";
    builder.AddMap(varur::Size{20, 15});
    builder.StartAt(0, {3, 4});
    builder.AddCommonEvent(
        {.trigger = CommonTrigger::kParallel, .commands = waits ? Script{Wait(1000)} : Script{Set(kMark, 1)}});
    Play(kTestPlay);
    Hold(key::kF8);
    RunFrames(2);
    EXPECT_EQ(listed() > 0, waits);
    Hold(key::kF8, false);
    ShutDown();
  }
}

TEST_F(TestPlay, F11ReloadsTheEventsAndKeepsTheVariablesEvenFromAnErrorInsideOne) {
  // Waits for the mark to be 1, then fails on the picture before it reaches the Set. The error
  // window it brings up is where F11 gets pressed.
  builder.AddCommonEvent({.trigger = CommonTrigger::kParallel,
                          .condition = {kMark, Comparison::kEqual, 1},
                          .commands = Script{ShowPicture(1, "missing.png", {0, 0}), Set(kMark, 7)}});
  Play(kTestPlay);
  // Only the files change here; the running game keeps the old event until the reload.
  builder.commonEvents.events[0].commands = Add(kMark, 1);
  builder.WriteTo("Data");
  SetVariableNumber(Context(), kMark, 1);
  Operate(key::kA, {Press(key::kF11)});
  RunFrames(2);
  // Tells three things apart. The mark kept its 1 through the reload, the old event never got to
  // set 7, and the new event added 1 once, after which its condition no longer holds.
  EXPECT_EQ(GetVariableNumber(Context(), kMark), 2);
  // F11 alone reloads in test play; it takes Shift to maximise the window.
  EXPECT_FALSE(test::Desktop().maximised);

  Hold(key::kLeftShift);
  Tap(key::kF11);
  EXPECT_TRUE(test::Desktop().maximised);
}

TEST_F(TestPlay, TheDebugWindowShowsTheEndOfTheLogAndSavesAllOfIt) {
  Play("Test_Of_Main Use_Debug_Window", DebugText("C:\\\\x"));
  // A reference, so that each later look sees whether the dialog exists at that moment.
  auto& dialog = Machine().logDialog;
  ASSERT_TRUE(dialog);
  // The debug window stands beside the game's window, two pixels to the right of its outer edge
  // and level with its top.
  EXPECT_EQ(dialog->corner, (Point{test::Desktop().outer.right + 2, test::Desktop().outer.top}));
  EXPECT_THAT(dialog->text, HasSubstr("C:\\x"));

  // Kept in the game's code page, two bytes to the character, of which the window shows the last 2000 bytes.
  SetTextEncodingIndex(0);
  std::string line;
  for (int i = 0; i < 1100; ++i) line += "あ";
  AddDebugLogLine(line + "!!");
  RunFrames(1);
  // The line takes 2200 bytes, "!!" and the line end four more. Of the last 2000 bytes, 1996 are
  // left for characters, which makes 998; in this UTF-8 string each of them takes 3 bytes.
  EXPECT_EQ(dialog->text, line.substr(0, 998 * 3) + "!!\r\n");

  Hold(test::kDecideKey);
  dialog->pressSave();
  // The file holds all 1100 characters, still in the code page, where 82 A0 is one あ.
  std::string shiftJis;
  for (int i = 0; i < 1100; ++i) shiftJis += "\x82\xA0";
  EXPECT_THAT(test::ReadText("DebugLog.txt"), AllOf(HasSubstr("C:\\x"), EndsWith(shiftJis + "!!\r\n")));
  EXPECT_THAT(Machine().openedDocuments, ElementsAre(EndsWith("/DebugLog.txt")));
  EXPECT_THAT(dialog->text, HasSubstr("Saved the contents"));

  // The first press closes the dialog. After the second the log is empty, and the shutdown must
  // leave no dialog behind either.
  Tap(key::kF3);
  EXPECT_FALSE(dialog);
  Tap(key::kF3);
  EXPECT_EQ(DebugLogText(), "");
  ShutDown();
  EXPECT_FALSE(dialog);
}

TEST_F(TestPlay, TheDebugWindowWaitsForAFrameThatRunsToItsEnd) {
  // Logs its line and then loads a save in the same frame, which cuts that frame off before its
  // end. Setting the mark to 2 first makes the load visible, since the save holds 0.
  builder.AddCommonEvent({.trigger = CommonTrigger::kAutomatic,
                          .condition = {kMark, Comparison::kEqual, 1},
                          .commands = Script{Set(kMark, 2), DebugText("cut short"), Load(0)}});
  Play("Test_Of_Main Use_Debug_Window", Save(0));
  auto& dialog = Machine().logDialog;
  ASSERT_TRUE(dialog);
  SetVariableNumber(Context(), kMark, 1);
  // The line is in the log by now, but the window is refreshed only by a frame that runs through,
  // which is the next one.
  RunFrames(1);
  EXPECT_THAT(dialog->text, Not(HasSubstr("cut short")));
  RunFrames(1);
  // A 2 here would mean that the load did not happen and that the frame was never cut short. The 0
  // also keeps the event from running again.
  EXPECT_EQ(GetVariableNumber(Context(), kMark), 0) << "The save was not loaded.";
  EXPECT_THAT(dialog->text, HasSubstr("cut short"));
}

TEST_F(TestPlay, ALogThatCannotBeSavedIsNotReportedAsSaved) {
  // A folder that is not empty stands where the log file should go, so writing it must fail.
  std::filesystem::create_directories("DebugLog.txt/in the way");
  // The debug window opens with its own word alone, without test play.
  Play("Use_Debug_Window");
  Hold(test::kDecideKey);
  Machine().logDialog.value().pressSave();
  EXPECT_THAT(Machine().messageBoxes, ElementsAre(HasSubstr("DebugLog.txt")));
  EXPECT_THAT(Machine().openedDocuments, IsEmpty());
  // The failure is told in a message box only and leaves no entry in the game's error log.
  EXPECT_EQ(ErrorLog(), "");
}

}  // namespace
}  // namespace kest
