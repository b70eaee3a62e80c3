// The keys that every player has, and the title that reports on them.
#include "keyboard_fixture.h"
#include "media/graphics/graph_load.h"
#include "media/input/input.h"
#include "media/window/clipboard.h"
#include "runtime/catalogue/messages.h"
#include "runtime/shell/screenshot.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/settings.h"
#include "runtime/world/variables.h"
#include "support/drawing/drawing.h"

namespace kest {
namespace {

using namespace test::script;
namespace key = varur::key;
using test::Desktop;
using testing::Contains;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::StartsWith;

class FunctionKeys : public test::KeyboardFixture {
 protected:
  static int PictureWidth() { return varur::GetWindowLayout().picture.Width(); }

  static std::vector<std::string> Screenshots() {
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator("."))
      if (file.path().extension() == ".png") names.push_back(file.path().filename());
    // Only the current folder is searched, so images below Data are not counted.
    return names;
  }

  void RunFor(int milliseconds) {
    const std::int64_t end = clock.NowMs() + milliseconds;
    RunUntil([&] { return clock.NowMs() >= end; });
  }
};

TEST_F(FunctionKeys, F4GrowsTheWindowWhileItFitsThenMaximisesThenStartsOver) {
  Play();
  Tap(key::kF4);
  // 640 doubles to 1280, the next press maximises without a border, and the third returns to 640,
  // framed again: 648 is the picture plus 8 for the frame.
  EXPECT_EQ(PictureWidth(), 1280);
  EXPECT_FALSE(Desktop().maximised);
  Tap(key::kF4);
  EXPECT_EQ(Desktop().outer, varur::GetWindowLayout().client) << "borderless";
  EXPECT_TRUE(Desktop().maximised);
  Tap(key::kF4);
  EXPECT_EQ(PictureWidth(), 640);
  EXPECT_EQ(Desktop().outer.Width(), 648);
}

TEST_F(FunctionKeys, F11LeavesFullScreenWithItsImagesAndThenOnlyMaximises) {
  // Flag 0 starts the game in full screen; the shutdown at the end must write 1, as the game has
  // left it.
  test::WriteText("Game.ini", "WindowModeFlag=0\n");
  builder.WriteTo("Data");
  test::WritePng("Data/red.png", test::MakeImage({8, 8}, [](int, int) { return 0xFF0000; }));
  Play("", {ShowPicture(1, "red.png", {0, 0}), ShowText(2, "text", {0, 100})});
  const test::Picture before = test::ReadDrawTarget();
  ASSERT_EQ(before.At(4, 4), 0xFF0000);

  for (const int shortcut : {key::kLeftWindows, key::kF11}) {
    Tap(shortcut);
    RunFrames(2);
    EXPECT_EQ(test::CountDifferentPixels(before, test::ReadDrawTarget()), 0);
  }
  // From here on the window mode stays, and F11 only switches between maximised and not.
  for (const bool maximised : {true, false}) {
    Tap(key::kF11);
    EXPECT_EQ(Desktop().maximised, maximised);
    EXPECT_TRUE(varur::IsWindowMode());
  }
  ShutDown();
  EXPECT_THAT(test::ReadText("Game.ini"), HasSubstr("WindowModeFlag=1"));
}

TEST_F(FunctionKeys, TheResizeNoticeCountsDownUnlessF8EndsIt) {
  Play();
  Tap(key::kF4);
  RunFor(100);
  EXPECT_THAT(Title(), HasSubstr("[ 3 s ]"));
  RunFor(2000);
  EXPECT_THAT(Title(), HasSubstr("[ 1 s ]"));
  // By now 2.7 seconds have passed and the notice is gone. Its last second shows too briefly to
  // catch, so [ 0 s ] is sought among the recorded titles.
  RunFor(600);
  EXPECT_THAT(Title(), StartsWith("Tale"));
  EXPECT_THAT(
      Desktop().titles,
      Contains(testing::ResultOf([](const std::u16string& title) { return WideToUtf8(title); }, HasSubstr("[ 0 s ]"))));
  EXPECT_NEAR(Game().screen.drawnFps, 60, 2);

  Tap(key::kF4);
  EXPECT_THAT(Title(), HasSubstr("[ 3 s ]"));
  Tap(key::kF8);
  EXPECT_THAT(Title(), StartsWith("[ScreenFPS"));
}

TEST_F(FunctionKeys, F5DrawsFewerFramesWhichF8Shows) {
  Play();
  EXPECT_EQ(Title(), "Tale      F4:Change Display / F8:Change Info");
  Tap(key::kF8);
  Tap(key::kF5);
  // One skipped frame in two halves the drawn rate to about 30 while the game still steps 60 times
  // a second.
  RunFor(3100);
  EXPECT_THAT(Title(), MatchesRegex(R"(\[ScreenFPS3[01]/InnerFPS6[0-2]\] \[Med Spec/ Normal\(Change w/ F5\)\].*)"));
  Tap(key::kF5);
  EXPECT_EQ(PlayerSettings().frameSkip, 2);
  Tap(key::kF5);
  EXPECT_EQ(Game().screen.speedFactor, 1);

  Tap(key::kF8);
  // With the info off again the title is no longer rewritten, so a foreign one survives ten
  // frames.
  Desktop().title = u"untouched";
  RunFrames(10);
  EXPECT_EQ(Title(), "untouched");
}

TEST_F(FunctionKeys, TheGameAndTheSettingsCanForbidThem) {
  // F12 is not among these permissions; it is the settings file that turns it off.
  builder.basic.permissions = {.f4 = false, .f5 = false, .f8 = false, .f11 = false, .screenshots = false};
  test::WriteText("Game.ini", "F12_Reset=0\n");
  Play();
  for (const int forbidden :
       {key::kF3, key::kF4, key::kF5, key::kF7, key::kF8, key::kF9, key::kF11, key::kF12, key::kPause})
    Tap(forbidden);
  EXPECT_EQ(PictureWidth(), 640);
  EXPECT_EQ(Game().screen.frameSkip, 0);
  EXPECT_THAT(Title(), StartsWith("Tale"));
  EXPECT_EQ(Game().session.restartCause, 0);
  EXPECT_THAT(Screenshots(), testing::IsEmpty());
}

TEST_F(FunctionKeys, F9FreesAndLocksTheCursorOnceTheGameUsesTheLock) {
  Play();
  Game().system.mouseLockAllowed = true;
  // The lock begins switched on, so the first press frees the cursor.
  for (const bool locked : {false, true}) {
    Tap(key::kF9);
    EXPECT_EQ(Desktop().cursorArea.has_value(), locked);
    EXPECT_THAT(Title(), HasSubstr(locked ? "Lock[ON]" : "Lock[OFF]"));
  }
}

TEST_F(FunctionKeys, F12ResetsOnceEvenFromAnErrorInsideACommand) {
  constexpr VariableId kMark = variable_id::Number(0);
  builder.AddCommonEvent({.trigger = CommonTrigger::kParallel,
                          .condition = {kMark, Comparison::kEqual, 1},
                          .commands = ShowPicture(1, "missing.png", {0, 0})});
  Play();
  // Setting the mark starts the parallel event, whose missing image raises an error that holds the
  // game. F12 is pressed inside that wait; the reset clears the mark to 0, so the error does not
  // return.
  SetVariableNumber(runtime->Run()->interpreter.Context(), kMark, 1);
  Operate(key::kA, {Press(key::kF12)});
  EXPECT_EQ(Game().session.restartCause, 1);
  EXPECT_EQ(GetVariableNumber(runtime->Run()->interpreter.Context(), kMark), 0);

  const int frames = Game().screen.frameCounter;
  Hold(key::kF12);
  // A single reset in the first frame leaves frames + 4 to be counted. With 10 before, 15 run and
  // 14 remain; no reset would give 25, and one in each frame far fewer.
  RunFrames(frames + 5);
  EXPECT_EQ(Game().screen.frameCounter, frames + 4);
}

TEST_F(FunctionKeys, F2CopiesTheChoiceOrElseTheForemostTextUnderTheMouse) {
  test::WriteText("Game.ini", "SelectedText_to_ClipBoard_F2=1\n");
  // The third text is the foremost but lies at y 200, away from the mouse at (5, 5). The copy
  // leaves out the \c[0] code.
  Play("", {ShowText(1, "behind", {0, 0}), ShowText(2, "\\c[0]in front", {0, 0}), ShowText(3, "elsewhere", {0, 200}),
            Choose({{"Yes"}, {"No"}})});
  RunFrames(30);
  Tap(test::kDownKey);
  Tap(key::kF2);
  EXPECT_EQ(varur::ReadClipboardWideText(), u"No");

  Tap(test::kDecideKey);
  varur::SetMouseCursorPosition(5, 5);
  RunFrames(30);
  Tap(key::kF2);
  EXPECT_EQ(varur::ReadClipboardWideText(), u"in front");
}

// At the slowest picture speed a letter takes 30 frames to show.
TEST_F(FunctionKeys, F2PassesOverATextThatHasNotBegunToShow) {
  test::WriteText("Game.ini", "SelectedText_to_ClipBoard_F2=1\n");
  // The speed is set between the two pictures, so it slows only the second.
  Play("",
       {ShowText(1, "behind", {0, 0}), Set(kest::variable_id::SystemNumber(11), 1), ShowText(2, "in front", {0, 0})});
  varur::SetMouseCursorPosition(5, 5);
  RunFrames(5);
  Tap(key::kF2);
  EXPECT_EQ(varur::ReadClipboardWideText(), u"behind");

  RunFrames(40);
  Tap(key::kF2);
  EXPECT_EQ(varur::ReadClipboardWideText(), u"in front");
}

TEST_F(FunctionKeys, AScreenshotIsTheFrameWithoutItsNotice) {
  EXPECT_EQ(ScreenshotFileName({2026, 3, 5, 7, 8, 9}), "ScreenShot_2026_0305_07_08_09.png");
  Play("", ShowText(1, "across the middle", {100, 230}));
  const test::Picture frame = test::ReadDrawTarget();
  Operate(key::kPrintScreen, {[] {
                                // 63 << 8 is the green 0x003F00 of the notice, seen while the game
                                // is held.
                                EXPECT_LE(test::ColorDistance(test::ReadDrawTarget().At(0, 192), 63 << 8), 1);
                                EXPECT_THAT(Title(), StartsWith("Taking a screenshot"));
                              },
                              Press(key::kEscape)});
  RunFrames(2);
  EXPECT_THAT(Title(), StartsWith("Tale"));
  ASSERT_EQ(Screenshots().size(), 1);
  // Drawn over 0x123456, a transparent pixel in the file would take that colour and differ from
  // the frame.
  EXPECT_EQ(test::CountDifferentPixels(frame, test::DrawnPicture(varur::LoadImageToGraph(Screenshots()[0]), 0x123456)),
            0);
}

TEST_F(FunctionKeys, AScreenshotThatCannotBeSavedSaysSo) {
  Play();
  // Moved after the start, so the game loads as usual and only the saving meets a folder that does
  // not exist. The notice is then red, 63 << 16.
  SetGameFolders(ExecutableFolder() + "gone/");
  Operate(key::kScrollLock, {[] { EXPECT_LE(test::ColorDistance(test::ReadDrawTarget().At(0, 192), 63 << 16), 1); },
                             Press(test::kDecideKey)});
}

TEST(StatusLine, MarksTheStepTimeEverMoreCoarsely) {
  test::ScopedProcessState state;
  SetMessageLanguage(Language::kJapanese);
  // The time is in microseconds and cut, not rounded: 999 gives 0.9. Each kind of mark has its own
  // limit, ten bars, five squares and six stars, so the huge value still makes a short line.
  EXPECT_EQ(DescribeStepTime(999), "0.9ms");
  EXPECT_EQ(DescribeStepTime(12'300), "12.3ms||||||||||");
  EXPECT_EQ(DescribeStepTime(31'000), "31.0ms||||||||||■■■■■★");
  EXPECT_EQ(DescribeStepTime(9'000'000'000'000), "9000000000.0ms||||||||||■■■■■★★★★★★");
}

}  // namespace
}  // namespace kest
