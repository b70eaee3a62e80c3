/*
 * Runs the library's window under a real window manager and compares what the system reports with
 * what the library keeps. Requests go in as library calls or as messages to the window procedure;
 * the manager answers later, so sizes and activation are mostly checked through Settles. The last
 * tests cover the message side: the user's hook, passes after the quit message, and a stray socket
 * message.
 */
#include <gmock/gmock.h>

#include "media/library/library.h"
#include "media/window/desktop.h"
#include "media/window/screen_mode.h"
#include "media/window/win/hwnd.h"
#include "support/harness/win/host.h"
#include "support/log_capture/log_capture.h"
#include "support/running_library/running_library.h"

namespace varur {
namespace {

using test::PumpUntil;

Size ClientSize() { return desktop::ClientRect().Extent(); }

// SendMessageW runs the window procedure before it returns, so its result can be checked, unlike
// that of a posted message.
LRESULT Send(UINT id, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageW(MainHwnd(), id, wParam, lParam); }

// The window manager answers a change later, and may undo it. The round trip lets that happen first.
bool Settles(const std::function<bool()>& condition) {
  return PumpUntil(condition) && (test::RunOnHost("xdotool getmouselocation"), PumpUntil(condition));
}

TEST(RealWindow, KeepsTheScreensSizeInEveryStyle) {
  constexpr DWORD kStyles[] = {0x80CA0000, 0x80080000, 0x80080000, 0x80CA0000, 0x80080000, 0x80C80000,
                               0x80CA0000, 0x80CB0000, 0x81CF0000, 0x80CA0000, 0x80CB0000, 0x80C00000};
  const test::RunningLibrary library({320, 200});
  for (int index = 0; index < std::ssize(kStyles); ++index) {
    // The window manager maximises only what can be resized.
    SetWindowResizable(index == 8, true);
    ASSERT_TRUE(Settles(IsWindowActive));
    SetWindowStyleIndex(index);
    EXPECT_TRUE(Settles([&] {
      // Visibility and sibling clipping are not part of the table.
      const DWORD style = GetWindowLongW(MainHwnd(), GWL_STYLE) & ~(WS_VISIBLE | WS_CLIPSIBLINGS);
      // Index 8 alone is resizable and so maximised, hence wider than 600; the others keep 320 x
      // 200.
      return style == kStyles[index] && (index == 8 ? ClientSize().width > 600 : ClientSize() == Size{320, 200});
    })) << index
        << ": " << ClientSize().width << " x " << ClientSize().height;
  }
}

TEST(RealWindow, OpensWithItsClientAreaWhereTheWholeWindowWouldBeCentred) {
  const test::RunningLibrary library;
  const Rect display = desktop::PrimaryDisplay();
  const Rect outer = desktop::OuterRect();
  // Without a frame the client and outer corners would coincide, and the check below would prove
  // nothing.
  ASSERT_GT(outer.Height(), 480) << "the window has a frame";
  EXPECT_EQ(desktop::ClientRect().Origin(), (Point{display.left + (display.Width() - outer.Width()) / 2,
                                                   display.top + (display.Height() - outer.Height()) / 2}));
}

TEST(RealWindow, GoesFullScreenFromMaximisedAndComesBack) {
  const test::RunningLibrary library({640, 480}, [] {
    SetWindowStyleIndex(7);
    SetWindowResizable(true, true);
  });
  Send(WM_SYSCOMMAND, SC_MAXIMIZE);
  // A rate above 1 shows that the picture has grown with the maximised window.
  ASSERT_TRUE(Settles([] { return GetWindowExtendRate().x > 1.2; }));

  ASSERT_EQ(SetWindowedMode(false), 0);
  EXPECT_TRUE(Settles([] { return desktop::ClientRect() == desktop::PrimaryDisplay(); }));

  ASSERT_EQ(SetWindowedMode(true), 0);
  EXPECT_TRUE(Settles([] { return ClientSize() == Size{640, 480}; }));
  // The stored layout has to follow the real window back.
  EXPECT_EQ(GetWindowLayout().client, desktop::ClientRect());
}

TEST(RealWindow, StaysMaximisedWhenAnEarlierPlacementIsAnsweredLate) {
  const test::RunningLibrary library({640, 480}, [] { SetWindowResizable(true, true); });
  SetWindowStyleIndex(2);
  ASSERT_TRUE(Settles(IsWindowActive));
  // Taken before maximising, to be replayed below as the late answer.
  const Rect normal = desktop::OuterRect();
  const auto coversTheDisplay = [] {
    return IsZoomed(MainHwnd()) && desktop::ClientRect() == desktop::PrimaryDisplay();
  };
  Send(WM_SYSCOMMAND, SC_MAXIMIZE);
  ASSERT_TRUE(Settles(coversTheDisplay));

  // As a window manager answers the placement that came before the maximising.
  SetWindowPos(MainHwnd(), nullptr, normal.left, normal.top, normal.Width(), normal.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
  // Checked at once, before messages are pumped, and then again after the manager has had its say.
  EXPECT_TRUE(coversTheDisplay()) << desktop::ClientRect().Width();
  EXPECT_TRUE(Settles(coversTheDisplay));

  Send(WM_SYSCOMMAND, SC_RESTORE);
  EXPECT_TRUE(Settles([] { return !IsZoomed(MainHwnd()) && ClientSize() == Size{640, 480}; }));
}

TEST(RealWindow, StartsInBorderlessAndInExclusiveFullScreen) {
  for (const auto resolution : {FullScreenResolution::kBorderless, FullScreenResolution::kDesktop}) {
    const test::RunningLibrary library({640, 480}, [&] {
      SetWindowedMode(false);
      CurrentScreenMode().requestedResolution = CurrentScreenMode().resolution = resolution;
    });
    EXPECT_TRUE(Settles([] { return desktop::ClientRect() == desktop::PrimaryDisplay() && IsWindowActive(); }));
    EXPECT_FALSE(GetMouseCursorVisible());

    Send(WM_ACTIVATEAPP, FALSE);
    // Both modes cover the display; they part when the application is deactivated, where just the
    // exclusive one is minimised.
    EXPECT_EQ(IsIconic(MainHwnd()) != 0, IsExclusiveFullScreen());
  }
}

TEST(RealWindow, TakesItsRateFromADraggedEdge) {
  const test::RunningLibrary library({640, 480}, [] { SetWindowResizable(true, true); });
  RECT dragged = ToWindows(desktop::OuterRect());
  dragged.right += 320;
  // WM_SIZING passes the rectangle by pointer, so a window can correct it during a drag; what
  // comes back is then placed, as the system would do.
  Send(WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&dragged));
  desktop::Place(FromWindows(dragged), desktop::Stacking::kUnchanged);
  // (640 + 320) / 640 = 1.5, and the height follows with 480 * 1.5 = 720.
  EXPECT_EQ(GetWindowExtendRate(), (ExtendRate{1.5, 1.5}));
  EXPECT_TRUE(Settles([] { return ClientSize() == Size{960, 720}; }));
}

TEST(RealWindow, IsInactiveWhileMinimised) {
  const test::RunningLibrary library;
  // xdotool fails while no window is active; "|| true" lets the polling go on.
  ASSERT_TRUE(
      Settles([] { return test::RunOnHost("xdotool getactivewindow getwindowname || true").contains("Kest test"); }));
  ShowWindow(MainHwnd(), SW_MINIMIZE);
  EXPECT_TRUE(Settles([] { return !IsWindowActive() && GetWindowLayout().minimised; }));
  ShowWindow(MainHwnd(), SW_RESTORE);
  EXPECT_TRUE(Settles([] { return IsWindowActive() && ClientSize() == Size{640, 480}; }));
}

TEST(RealWindow, AsksTheHookFirst) {
  const test::RunningLibrary library;
  EXPECT_EQ(Send(WM_SYSCOMMAND, SC_SCREENSAVE), 1);

  SetUserWindowProcHook([](const WindowMessage& message) -> std::intptr_t {
    // The 5 counts just when the flag is set: WM_CLOSE gets it and closes nothing, while
    // SC_MONITORPOWER still gets the library's own 1.
    SetHookHandledFlag(message.id == WM_CLOSE);
    return 5;
  });
  EXPECT_EQ(Send(WM_CLOSE), 5);
  EXPECT_EQ(Send(WM_SYSCOMMAND, SC_MONITORPOWER), 1);
  EXPECT_EQ(PumpWindowMessages(), 0);

  const HWND window = MainHwnd();
  ShutdownLibrary();
  EXPECT_FALSE(IsWindow(window)) << "the hook cannot hold up the library's end";
}

TEST(RealWindow, EachPassAfterTheQuitMessageDropsOneMessage) {
  const test::RunningLibrary library;
  PostQuitMessage(0);
  // Pumps until the quit message has been met, so that the three messages below are posted after
  // it.
  ASSERT_TRUE(PumpUntil([] { return PumpWindowMessages() == -1; }));
  // Numbered 0 to 2: two passes drop 0 and 1, and 2 is still in the queue.
  for (int i = 0; i < 3; ++i) PostMessageW(MainHwnd(), WM_APP, i, 0);
  EXPECT_EQ(PumpWindowMessages(), -1);
  EXPECT_EQ(PumpWindowMessages(), -1);

  std::vector<WPARAM> left;
  for (MSG message; PeekMessageW(&message, MainHwnd(), WM_APP, WM_APP, PM_REMOVE);) left.push_back(message.wParam);
  EXPECT_THAT(left, testing::ElementsAre(2));
}

TEST(RealWindow, OnlyLogsAStraySocketMessage) {
  const test::RunningLibrary library;
  const test::LogCapture log;
  PostMessageW(MainHwnd(), 0x505, 1, 1);
  EXPECT_EQ(PumpWindowMessages(), 0);
  EXPECT_EQ(log.Text(), "通信エラー No.1\n");
}

}  // namespace
}  // namespace varur
