/*
 * Drives start and end against a simulated desktop whose properties the tests set and read back.
 * Refused starts must leave an error code and no trace in window, screen saver, loading threads or
 * tracked memory. Other tests cover the screen saver setting, the colour depth chosen for full
 * screen and a shutdown without focus. The simulated desktop is shared, so it is set up before
 * each start that depends on it.
 */
#include <gtest/gtest.h>

#include "media/base/async_load.h"
#include "media/base/library_phase.h"
#include "media/base/library_state.h"
#include "media/base/memory.h"
#include "media/library/library.h"
#include "media/library/machine_check.h"
#include "media/window/screen_mode.h"
#include "support/native/window/headless_desktop.h"
#include "support/running_library/running_library.h"

namespace varur {
namespace {

using test::Desktop;

TEST(RefusedStart, NamesItsReasonAndUnwinds) {
  // Each desktop has a single obstacle, so the code tells which check refused: a 24-bit desktop,
  // another instance's window class, or a window that cannot be created.
  const std::pair<int, test::HeadlessDesktop> cases[] = {{0x01010001, {.colorBits = 24}},
                                                         {0x01010002, {.otherInstanceClass = u"Game"}},
                                                         {0x01010003, {.refusesWindows = true}}};
  for (const auto& [error, desktop] : cases) {
    test::ResetLibrarySettings();
    SetWindowTitle("Game");
    Desktop() = desktop;
    EXPECT_EQ(StartupLibrary(), -1);
    EXPECT_EQ(GetLastErrorInfo().code, error);
    EXPECT_FALSE(IsLibraryStarted() || IsLibraryStarting() || Desktop().windowExists);
    EXPECT_TRUE(Desktop().screenSaverEnabled);
    // The loading threads must refuse work again, although the start had begun.
    EXPECT_FALSE(PostAsyncLoadData({.run = [] {}}));
    EXPECT_EQ(GetTrackedAllocCount(), 0u);

    // A full start in the same process shows that the refusal left nothing behind that blocks the
    // next one.
    const test::RunningLibrary nextAttempt;
    EXPECT_EQ(PumpWindowMessages(), 0);
  }
}

TEST(ScreenSaver, IsOffWhileRunningAndThenAsItWas) {
  // The false case matters as much: a shutdown that simply switched the screen saver on would pass
  // with true alone.
  for (const bool enabled : {true, false}) {
    const test::RunningLibrary library({640, 480}, [&] { Desktop().screenSaverEnabled = enabled; });
    EXPECT_FALSE(Desktop().screenSaverEnabled);
    ShutdownLibrary();
    EXPECT_EQ(Desktop().screenSaverEnabled, enabled);
  }
}

TEST(MachineCheck, LooksOnceMoreForTheDefaultScreenIn32Bits) {
  // Neither display has a 16-bit mode, and the first has no 640 x 480 at all.
  const struct {
    int display;
    Size size;
    bool hardware;
    // Just the hardware request for 640 x 480 moves from 16 to 32 bits. Without hardware, or at
    // 800 x 600, the depth stays at 16 although no such mode exists.
    int bits;
  } cases[] = {{0, {640, 480}, false, 16}, {1, {640, 480}, true, 32}, {1, {800, 600}, true, 16}};
  for (const auto& c : cases) {
    test::ResetLibrarySettings();
    SetWindowedMode(false);
    SelectDisplayIndex(c.display);
    CurrentScreenMode() = {.size = c.size, .colorBits = 16, .resolution = FullScreenResolution::kLargest};
    FitScreenModeToDisplay(c.hardware);
    EXPECT_EQ(GetScreenColorBitDepth(), c.bits);

    Desktop().colorBits = 24;
    EXPECT_TRUE(CheckColorDepth()) << "exclusive full screen does not draw on the desktop";
  }
}

TEST(LifeCycle, EndsWhileTheWindowIsInactive) {
  const test::RunningLibrary library({640, 480}, [] { SetRunWhileInactive(false); });
  // With running while inactive switched off, a shutdown that waited for the focus to return would
  // never finish.
  test::SetWindowFocus(false);
  PumpWindowMessages();
  ShutdownLibrary();
  EXPECT_FALSE(Desktop().windowExists);
}

}  // namespace
}  // namespace varur
