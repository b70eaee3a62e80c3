/*
 * Tests the main window against a simulated desktop: where it is placed, how it scales the
 * picture, and what it does on focus, paint and display changes. The fixture plays both the screen
 * and the listener that the window reports to, and notes calls in order. Tests change settings,
 * open the window, push an event through the desktop or call its handler, and look at the outcome.
 * Focus changes wait for the end of a pump pass, so a test pumps before it checks them.
 */
#include <gmock/gmock.h>

#include "media/base/library_phase.h"
#include "media/base/library_state.h"
#include "media/window/message_pump.h"
#include "media/window/screen_mode.h"
#include "media/window/window_events.h"
#include "media/window/window_life.h"
#include "support/native/window/headless_desktop.h"
#include "support/running_library/running_library.h"

namespace varur {
namespace {

using test::Desktop;
using testing::ElementsAre;

// Stands where graphics and the other modules would, and notes what the window asks of them.
class MainWindow : public testing::Test, WindowScreen, WindowListener {
 protected:
  // Settings and the quit request outlive a window, so what an earlier test left has to go.
  MainWindow() {
    test::ResetLibrarySettings();
    ClearQuitRequest();
  }
  ~MainWindow() override {
    // Also runs after a test that ended the window itself, so a second end has to do no harm.
    TerminateMainWindow();
    SetLibraryStarted(false);
  }

  // Kept out of the constructor, as some settings have to be in place before the window exists.
  void Open() {
    ASSERT_EQ(InitializeMainWindow(*this, *this), 0);
    SetLibraryStarted(true);
  }

  void OpenExclusive() {
    SetWindowedMode(false);
    CurrentScreenMode().requestedResolution = CurrentScreenMode().resolution = FullScreenResolution::kWholeMultiple;
    Open();
  }

  std::vector<std::string> calls;
  std::function<void()> onIdle;
  bool directDraw = false;
  bool restoreCallback = true;

 private:
  bool DrawsToBackScreen() const override { return true; }
  bool HoldsDirectDraw() const override { return directDraw; }
  bool HasGraphRestoreCallback() const override { return restoreCallback; }
  // Returns a failure so that a test can see SetWindowedMode pass the screen's result on.
  int ApplyModeChange() override { return calls.emplace_back("mode change"), -1; }
  void Refresh() override { calls.emplace_back("refresh"); }
  void TakeFullScreen() override { calls.emplace_back("take"); }
  void LeaveFullScreen() override { calls.emplace_back("leave"); }
  void PauseMedia() override { calls.emplace_back("pause"); }
  void ResumeMedia() override { calls.emplace_back("resume"); }
  // A test that reaches an idle round has to set onIdle first, as calling an empty std::function
  // throws.
  void OnIdle() override { onIdle(); }
};

TEST_F(MainWindow, FollowsTheExtendRateAndMapsTheMouseByIt) {
  // A new window's client area takes the corner that centres its 648 x 508 outer size on the display, whatever the
  // task bar: ((1920 - 648) / 2, (1080 - 508) / 2).
  Desktop().taskBar = Rect{0, 1040, 1920, 1080};
  Open();
  EXPECT_EQ(GetWindowLayout().client, Rect::At({636, 286}, {640, 480}));

  Desktop().taskBar.reset();
  // A second rate of 0 takes the first. Now the whole 1288 x 988 window is centred at (316, 46),
  // and the frame of 4 and 24 puts the client area at (320, 70).
  SetWindowExtendRate(2.0, 0);
  EXPECT_EQ(GetWindowLayout().client, Rect::At({320, 70}, {1280, 960}));
  // Points outside the picture are mapped too, 201 / 2 and -20 / 2, but the way back stops at the
  // bottom edge, 960 down.
  EXPECT_EQ(MapScreenToDrawPoint({320 + 201, 70 - 20}), (Point{100, -10}));
  EXPECT_EQ(MapDrawToScreenPoint({100, 9999}), (Point{520, 70 + 960}));

  // Centring 2560 columns would put the corner at -320.
  SetWindowExtendRate(4.0);
  EXPECT_EQ(GetWindowLayout().client.Origin(), (Point{0, 0})) << "the picture's corner stays on the display";
}

TEST_F(MainWindow, UsesAPositionOnce) {
  SetWindowScreenPosition(10, 20);
  Open();
  EXPECT_EQ(GetWindowScreenPosition(), (Point{10, 20}));
  SetWindowScreenPosition(-30, 40);
  EXPECT_EQ(Desktop().outer, Rect::At({-30, 40}, {648, 508}));

  EXPECT_EQ(SetWindowStyleIndex(12), -1);
  // This style has no frame, and the position given above is not used again.
  EXPECT_EQ(SetWindowStyleIndex(2), 0);
  // The style alone keeps the outer size for the centring, ((1920 - 648) / 2, (1080 - 508) / 2); the client area then
  // gets its size back at that corner.
  EXPECT_EQ(Desktop().outer, Rect::At({636, 286}, {640, 480}));
  SetWindowExtendRate(1.5);
  EXPECT_EQ(SetWindowStyleIndex(0), 0);
  // 960 x 720 plus a frame of 8 x 28, centred as a whole.
  EXPECT_EQ(Desktop().outer, Rect::At({(1920 - 968) / 2, (1080 - 748) / 2}, {968, 748})) << "a rate of its own";
}

TEST_F(MainWindow, FitsThePictureWhileMaximised) {
  Open();
  test::SetWindowMaximised(true);
  PumpWindowMessagesCore();
  // Height is the tighter side, and the rate comes from one row less than the client area has: 640
  // * 1051 / 480 gives 1401 columns.
  EXPECT_DOUBLE_EQ(GetWindowExtendRate().x, 1051 / 480.0);  // the client area is 1912 x 1052
  EXPECT_EQ(GetWindowLayout().picture, Rect::At({(1912 - 1401) / 2, 0}, {1401, 1051}));
  // The picture's last pixel, past the frame of 4 and 24 and the margin of 255, maps to the
  // screen's last.
  EXPECT_EQ(MapScreenToDrawPoint({4 + 255 + 1400, 24 + 1050}), (Point{639, 479}));
  EXPECT_TRUE(TakeJustMaximised());
  EXPECT_FALSE(TakeJustMaximised());

  test::SetWindowMaximised(false);
  PumpWindowMessagesCore();
  EXPECT_EQ(GetWindowLayout().client.Extent(), (Size{640, 480}));
}

TEST_F(MainWindow, LeavesTheDoubledSmallPictureInTheCornerWhileMaximised) {
  CurrentScreenMode().emulate320x240 = true;
  Open();
  test::SetWindowMaximised(true);
  PumpWindowMessagesCore();
  EXPECT_EQ(GetWindowLayout().picture, Rect::At({}, {1401, 1051}));  // 640 x 480 at 1051 / 480
}

TEST_F(MainWindow, LeavesAPictureThatTheUserSizesInTheCorner) {
  Open();
  SetWindowResizable(true, true);
  test::SetWindowMaximised(true);
  PumpWindowMessagesCore();
  EXPECT_EQ(GetWindowLayout().picture.Origin(), (Point{0, 0}));
  EXPECT_EQ(MapScreenToDrawPoint(GetWindowLayout().client.Origin()), (Point{0, 0}));
}

TEST_F(MainWindow, SwitchesToFullScreenAndBack) {
  Open();
  // Already windowed, so the screen is not asked; that would show as a third "mode change" below.
  EXPECT_EQ(SetWindowedMode(true), 0);

  EXPECT_EQ(SetWindowedMode(false), -1) << "the screen's result";
  EXPECT_EQ(Desktop().outer, (Rect{0, 0, 1920, 1080}));
  EXPECT_TRUE(Desktop().topmost);
  EXPECT_FALSE(Desktop().cursorShown);
  // 1080 / 480 = 2.25 leaves a margin of 240: 720 / 2.25 = 320 and 540 / 2.25 = 240.
  EXPECT_EQ(MapScreenToDrawPoint({240 + 720, 540}), (Point{320, 240}));

  SetWindowedMode(true);
  EXPECT_EQ(Desktop().outer, Rect::At({636, 286}, {648, 508})) << "the whole window is centred now";
  EXPECT_FALSE(Desktop().topmost);
  EXPECT_THAT(calls, ElementsAre("mode change", "mode change"));
}

TEST_F(MainWindow, HoldsThePumpWhileInactive) {
  SetRunWhileInactive(false);
  Open();
  test::SetWindowFocus(false);
  test::PostToWindow([&] { EXPECT_TRUE(IsWindowActive()) << "the change waits for the end of the pass"; });
  PumpWindowMessagesCore();
  EXPECT_FALSE(IsWindowActive());

  int idleRounds = 0;
  onIdle = [&] {
    if (++idleRounds == 5) test::SetWindowFocus(true);
  };
  {
    // While this object lives, an inactive window does not hold the caller, so no idle round runs.
    const InactiveWaitSuppression noWaiting;
    WaitWhileInactive();
  }
  EXPECT_EQ(idleRounds, 0);
  EXPECT_EQ(WaitWhileInactive(), 0);
  EXPECT_GE(idleRounds, 5);
  EXPECT_THAT(calls, ElementsAre("pause", "resume"));

  test::SetWindowFocus(false);
  // Closing during an idle round has to break the wait, or it would last until the focus returned.
  onIdle = test::CloseWindow;
  PumpWindowMessagesCore();
  EXPECT_EQ(WaitWhileInactive(), -1);
}

TEST_F(MainWindow, PausesNothingWhenRunningWhileInactive) {
  Open();
  // A modal loop makes the window inactive at once, without a pump, but nothing is paused while
  // running inactive is allowed.
  OnModalLoopEntered(*MainWindowState());
  EXPECT_FALSE(IsWindowActive());
  EXPECT_EQ(PumpWindowMessagesCore(), 0);
  OnModalLoopLeft(*MainWindowState());
  EXPECT_TRUE(IsWindowActive());
  EXPECT_THAT(calls, ElementsAre());
}

TEST_F(MainWindow, HandsExclusiveFullScreenOver) {
  directDraw = true;
  OpenExclusive();
  EXPECT_EQ(Desktop().outer, (Rect{0, 0, 640, 480}));
  // Both changes wait for one pass and are then carried out in order; the second does not cancel
  // the first.
  test::SetWindowFocus(false);
  test::SetWindowFocus(true);
  EXPECT_EQ(PumpWindowMessagesCore(), 0);
  EXPECT_THAT(calls, ElementsAre("leave", "pause", "take", "resume"));

  // With DirectDraw held and no callback to restore graphics, losing the focus ends the window:
  // this pass marks it, the next returns -1.
  restoreCallback = false;
  test::SetWindowFocus(false);
  PumpWindowMessagesCore();
  EXPECT_TRUE(IsWindowClosingForDisplayChange());
  EXPECT_EQ(PumpWindowMessagesCore(), -1);
}

TEST_F(MainWindow, ClosesWhenTheDesktopGoesToADepthItCannotDraw) {
  Open();
  OnDisplayChanged(*MainWindowState(), 16);
  EXPECT_EQ(PumpWindowMessagesCore(), 0);
  OnDisplayChanged(*MainWindowState(), 24);
  EXPECT_EQ(PumpWindowMessagesCore(), -1);
}

TEST_F(MainWindow, RepaintsAllAtOnceAndAPartSoonAfter) {
  SetRunWhileInactive(false);
  Open();
  WindowState& window = *MainWindowState();
  // Covers the whole client area, so it is refreshed inside the call; the 10 x 10 part below is
  // left for later.
  OnPaint(window, {0, 0, 640, 480});
  OnPaint(window, {0, 0, 10, 10});
  EXPECT_THAT(calls, ElementsAre("refresh"));

  OnModalLoopEntered(window);
  // The pause is noted after the first refresh, so "refresh" in last place means that the delayed
  // one has come.
  onIdle = [&] {
    if (calls.back() == "refresh") test::CloseWindow();
  };
  WaitWhileInactive();
  EXPECT_THAT(calls, ElementsAre("refresh", "pause", "refresh"));
}

TEST_F(MainWindow, HidesTheCursorOnlyOverThePicture) {
  Open();
  // The pointer is not over the picture yet, so the request alone does not hide it.
  SetMouseCursorVisible(false);
  EXPECT_TRUE(Desktop().cursorShown);

  // The display's centre lies in the picture; applying the style looks at the pointer again.
  Desktop().cursor = {960, 540};
  ApplyWindowStyle(false);
  EXPECT_FALSE(Desktop().cursorShown);
  TerminateMainWindow();
  EXPECT_TRUE(Desktop().cursorShown);
}

}  // namespace
}  // namespace varur
