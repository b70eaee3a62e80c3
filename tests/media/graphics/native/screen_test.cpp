/*
 * Starts, switches, resets and stops the screen against a simulated display. Output() tells which
 * mode is set, where the last frame went and how many were shown, and its acceptsMode decides
 * which display modes can be had. A RunningGraphics keeps graphics up for as long as the object
 * lives, and settings needed for the start itself are made in the function handed to it. Tests in
 * which the start has to fail call StartupLibrary themselves.
 */
#include "media/graphics/screen.h"

#include <gtest/gtest.h>

#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_target.h"
#include "media/graphics/graph.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/system.h"
#include "media/library/library.h"
#include "media/window/screen_mode.h"
#include "media/window/window.h"
#include "support/drawing/drawing.h"
#include "support/native/graphics/output.h"

namespace varur {
namespace {

using test::Output;

constexpr Size kVga{640, 480};
constexpr Size kFullHd{1920, 1080};

void AskForFullScreen() {
  SetWindowModeSetting(false);
  SelectFullScreenResolutionMode(FullScreenResolution::kWholeMultiple);
}

TEST(Screen, AModeChangeRestartsGraphics) {
  const test::RunningGraphics graphics;
  GraphCreateSettings settings;
  settings.keep = true;
  const int graph = CreateBlankGraphWithSettings(settings, {4, 4});

  EXPECT_EQ(ChangeScreenGraphMode({800, 600}, 24), -1);
  EXPECT_EQ(ChangeScreenGraphMode({0, 600}, 32), -1);
  EXPECT_EQ(ChangeScreenGraphMode(test::kDrawingScreen, 32), 0);
  // The two refused requests and the one that succeeds with nothing to change must all leave
  // graphics running, since a restart would drop the graph.
  EXPECT_TRUE(IsGraphHandleValid(graph));

  EXPECT_EQ(ChangeScreenGraphMode({200, 150}, 16), 0);
  // Setting keep does not carry a graph over a real mode change.
  EXPECT_FALSE(IsGraphHandleValid(graph));
  EXPECT_EQ(GetDrawClipRect(), (Rect{0, 0, 200, 150}));
  // Full red in a 16-bit screen of 5, 6 and 5 bits: 31 shifted left by 11 is 0xF800.
  EXPECT_EQ(MakeScreenColorCode(255, 0, 0), 0xF800u);
  EXPECT_EQ(GetWindowLayout().client.Extent(), (Size{200, 150}));
}

TEST(Screen, AModeThatCannotBeHadFallsBack) {
  const test::RunningGraphics graphics(GraphicsApi::kSoftware, kFullHd, AskForFullScreen);
  Output().acceptsMode = [](const DisplayModeEntry& mode) { return mode.size == kFullHd; };
  // With -1 the earlier screen size is in force again.
  EXPECT_EQ(ChangeScreenGraphMode({320, 240}, 32), -1);
  EXPECT_EQ(GetScreenSizeOrDefault(), kFullHd);

  Output().acceptsMode = [](const DisplayModeEntry& mode) { return mode.size == kVga; };
  // Neither the new size nor the earlier 1920x1080 can be had now, so the result is -2 and the
  // screen ends up at 640x480.
  EXPECT_EQ(ChangeScreenGraphMode({960, 540}, 32), -2);
  EXPECT_EQ(GetScreenSizeOrDefault(), kVga);

  Output().acceptsMode = [](const DisplayModeEntry&) { return false; };
  // Here -1 comes with graphics stopped, so the result alone does not tell whether there is still
  // a screen.
  EXPECT_EQ(ChangeScreenGraphMode({960, 540}, 32), -1);
  EXPECT_FALSE(IsGraphicsStarted());
  EXPECT_EQ(FlipScreen(), -1);
  // The clip rectangle still works without graphics: its corners are put in order, 10 to 2000 and
  // -5 to 50, and then cut to 640x480.
  EXPECT_EQ(SetDrawClipRect({2000, 50, 10, -5}), 0);
  EXPECT_EQ(GetDrawClipRect(), (Rect{10, 0, 640, 50}));
}

TEST(Screen, GivesTheDesktopItsModeBack) {
  {
    const test::RunningGraphics graphics(GraphicsApi::kSoftware, {320, 240}, [] {
      AskForFullScreen();
      ChangeScreenGraphMode({320, 240}, 16, 75);
      Output().acceptsMode = [](const DisplayModeEntry& mode) { return mode.colorBits == 32; };
    });
    // Twice 320x240 is 640x480, the whole multiple. Only 32-bit modes are accepted, so the 16 bits
    // asked for give way, and the 75 does not appear in the mode either.
    EXPECT_EQ(Output().mode, (DisplayModeEntry{kVga, 32, 0}));
    for (int i = 0; i < 20; ++i) FlipScreen();
    // Twenty flips leave the count at ten, so the black frames come to an end by themselves.
    EXPECT_EQ(Output().blackFrames, 10);
    EXPECT_EQ(Output().lastTarget, Rect::At({}, kVga));
  }
  // Checked outside the block, because the mode is given back when the RunningGraphics is
  // destroyed.
  EXPECT_EQ(Output().mode, std::nullopt);
}

// The primary display is the second one, to the right.
TEST(Screen, ChangesTheModeOfTheDisplayInUse) {
  for (const int display : {0, 1}) {
    const test::RunningGraphics graphics(GraphicsApi::kSoftware, kVga, [&] {
      AskForFullScreen();
      SelectDisplayIndex(display);
    });
    EXPECT_EQ(Output().display, display == 0 ? u"LEFT" : u"MAIN") << display;
  }
  EXPECT_EQ(Output().display, u"");
}

// Software drawing that a program fell back to, with Direct3D asked for, gets no 32-bit display for a 16-bit screen.
TEST(Screen, OffersA32BitDisplayOnlyToSoftwareDrawingByChoice) {
  // No RunningGraphics here, since the start is meant to fail; resetting the settings and shutting
  // down are therefore done by hand.
  test::ResetLibrarySettings({320, 240});
  SetDirect3DVersionChoice(Direct3DVersion::k11);
  AskForFullScreen();
  ChangeScreenGraphMode({320, 240}, 16);
  Output().acceptsMode = [](const DisplayModeEntry& mode) { return mode.colorBits == 32; };
  EXPECT_EQ(StartupLibrary(), -1);
  EXPECT_EQ(Output().mode, std::nullopt);
  ShutdownLibrary();
}

// In a window nothing chooses a display mode again, so only the reset can give back what was requested.
TEST(Screen, ASoftwareResetTakesUpTheRequestedFullScreenModeAgain) {
  const test::RunningGraphics graphics(GraphicsApi::kSoftware, kVga,
                                       [] { SelectFullScreenResolutionMode(FullScreenResolution::kWholeMultiple); });
  // As a display without a whole multiple of the screen left it.
  CurrentScreenMode().resolution = FullScreenResolution::kLargest;
  ASSERT_EQ(ResetDeviceKeepMode(), 0);
  EXPECT_EQ(QueryFullScreenResolutionMode(), FullScreenResolution::kWholeMultiple);
}

TEST(Screen, KeepsTheDrawSettingsAcrossASwitchToFullScreen) {
  const test::RunningGraphics graphics(GraphicsApi::kSoftware, kVga);
  SetBlendModeAndParam(BlendMode::kAdd, 300);
  SetDrawClipRect({100, 50, 10, 5});
  ASSERT_EQ(SetWindowedMode(false), 0);
  EXPECT_EQ(GetDrawTargetScreen(), kBackScreen);
  // The parameter 300 was cut to 255 when it was set.
  EXPECT_EQ(GetBlendModeAndParam(), (Blend{BlendMode::kAdd, 255}));
  EXPECT_EQ(GetDrawClipRect(), (Rect{10, 5, 100, 50}));
  EXPECT_EQ(FlipScreen(), 0);
  // 480 lines grow by 2.25 to 1080 and 640 columns to 1440, which leaves a bar of 240 on either
  // side of a display 1920 wide.
  EXPECT_EQ(Output().lastTarget, (Rect{240, 0, 1680, 1080}));
  EXPECT_EQ(Output().mode, std::nullopt);
}

TEST(Screen, ShowsTheFrontScreenByTimerForAsLongAsItIsTheTarget) {
  const test::RunningGraphics graphics;
  const auto framesFromATick = [] {
    const int before = Output().framesShown;
    // The tick is taken out before it runs, so one that it schedules in turn is not lost. Two
    // ticks in a row that each show a frame prove that it does so.
    if (const auto tick = std::exchange(Output().pendingTick, nullptr)) tick();
    return Output().framesShown - before;
  };
  SetDrawTargetScreen(kFrontScreen);
  EXPECT_EQ(framesFromATick(), 1);
  EXPECT_EQ(framesFromATick(), 1);
  SetDrawTargetScreen(kBackScreen);
  EXPECT_EQ(framesFromATick(), 0);
  EXPECT_EQ(Output().pendingTick, nullptr);
}

// A restart ends on the front screen, and selecting it again shows it once more after the six cleared frames.
TEST(Screen, AModeChangeSelectsTheDrawTargetAgainAtItsEnd) {
  const test::RunningGraphics graphics;
  const int before = Output().framesShown;
  ASSERT_EQ(ChangeScreenGraphMode({200, 150}, 32), 0);
  EXPECT_EQ(Output().framesShown - before, 6 + 1);
  EXPECT_EQ(GetDrawTargetScreen(), kFrontScreen);
}

TEST(Screen, AFailedStartLeavesNothingBehind) {
  // A screen of 2^40 pixels, too large to be created.
  test::ResetLibrarySettings({1 << 20, 1 << 20});
  EXPECT_EQ(StartupLibrary(), -1);
  EXPECT_FALSE(IsGraphicsStarted());
  EXPECT_EQ(CreateBlankGraph({4, 4}), -1);
  // Starts and stops graphics within the one statement, to show that a failed start does not spoil
  // the next.
  EXPECT_NO_THROW(test::RunningGraphics());
}

}  // namespace
}  // namespace varur
