/*
 * Checks the table of monitors and their modes, the choice of a display, and the mapping between
 * desktop and screen points on it. The table is kept until ReleaseDisplayTable, so tests release
 * it first to see it built anew. The monitors are LEFT, 1280 x 1024 and placed left of the origin,
 * and the 1920 x 1080 MAIN. Choosing a full-screen mode works on a given monitor record and needs
 * no table.
 */
#include "media/window/displays.h"

#include <gmock/gmock.h>

#include "media/base/memory.h"

#include "media/window/screen_mode.h"
#include "media/window/window.h"
#include "support/log_capture/log_capture.h"
#include "support/running_library/running_library.h"

namespace varur {
namespace {

// The display table, and the main window's class name, live in tracked memory until they are released.
TEST(Displays, TheTableAndTheWindowAreInTrackedMemory) {
  const test::LogCapture log;
  const test::RunningLibrary library({640, 480}, [] { SetWindowTitle("A title longer than a string holds"); });
  ReleaseDisplayTable();
  ASSERT_EQ(GetDisplayCount(), 2);
  // Counted with the table built, so that releasing it has to lower the number.
  const std::size_t blocks = GetTrackedAllocCount();
  DumpTrackedAllocs();
  for (const char* file : {"file:ndow/displays.cpp ", "file:w/window_life.cpp "})
    EXPECT_THAT(log.Text(), testing::HasSubstr(file)) << file;
  ReleaseDisplayTable();
  EXPECT_LT(GetTrackedAllocCount(), blocks);
}

TEST(Displays, AreListedWithTheirUsableModesAndCanBeChosen) {
  // The monitors are logged as the table is built, so that has to happen inside the capture.
  ReleaseDisplayTable();
  const test::LogCapture log;
  ASSERT_EQ(GetDisplayCount(), 2);
  // A monitor that the system's DPI query does not answer is still listed in the long form.
  for (const char* line : {"No.0  モニター名：LEFT　1280x1024　32bit　60Hz  0x0dpi\n",
                           "No.1  モニター名：MAIN　1920x1080　32bit　60Hz  96x96dpi\n"})
    EXPECT_THAT(log.Text(), testing::HasSubstr(line)) << line;
  EXPECT_EQ(GetDisplayModeCount(1), 2);
  EXPECT_EQ(GetDisplayModeEntry(0, 1), (DisplayModeEntry{{640, 480}, 32, 60}));
  EXPECT_EQ(GetDisplayModeEntry(0, 5), kNoDisplayMode);
  EXPECT_EQ(GetDisplayIndexInUse(), 1);

  CurrentScreenMode() = {};
  EXPECT_EQ(SelectDisplayIndex(0), 0);
  EXPECT_EQ(SelectDisplayIndex(2), -1);
  // 640 x 480 doubles to 1280 x 960 on this display, with (1024 - 960) / 2 = 32 rows free above.
  EXPECT_EQ(GetFullScreenScalingRect(), (Rect{0, 32, 1280, 992}));
  EXPECT_EQ(ScreenPosToDisplayPos({10, 20}), (Point{20, 72}));
  // The display's left edge at -1280 comes off first: 20 / 2 = 10 across, (72 - 32) / 2 = 20 down.
  EXPECT_EQ(DisplayPosToScreenPos({-1260, 72}), (Point{10, 20}));

  EXPECT_EQ(SelectDisplayIndex(-1), 0);
  // -1 goes back to the main display: the rate is 1080 / 480 = 2.25, so 1440 columns sit 240 from
  // the left.
  EXPECT_EQ(GetFullScreenScalingRect(), (Rect{240, 0, 1680, 1080}));
}

TEST(Displays, MapThePointerByTheMonitorThatTheDeviceTookUntilItIsReleased) {
  ReleaseDisplayTable();
  CurrentScreenMode() = {};
  ASSERT_EQ(SelectDisplayIndex(1), 0);
  CurrentScreenMode().fullScreenDisplayArea = EnumerateDisplays()[1].area;
  // Choosing the display to the left does not move a picture that is already shown.
  ASSERT_EQ(SelectDisplayIndex(0), 0);
  EXPECT_EQ(GetFullScreenScalingRect(), (Rect{0, 32, 1280, 992}));
  // The origin is still the main display's (0, 0), so -1280 plays no part; the rate of 2 and the
  // 32 rows come from the chosen display.
  EXPECT_EQ(DisplayPosToScreenPos({20, 72}), (Point{10, 20}));
  EXPECT_EQ(FullScreenDisplayOrigin(), (Point{0, 0}));

  CurrentScreenMode().fullScreenDisplayArea.reset();
  EXPECT_EQ(DisplayPosToScreenPos({-1260, 72}), (Point{10, 20}));
  EXPECT_EQ(FullScreenDisplayOrigin(), (Point{-1280, 0}));
}

TEST(Displays, OfferTheFullScreenModeThatTheRequestComesTo) {
  using enum FullScreenResolution;
  constexpr DisplayModeEntry kSmall{{600, 400}, 32, 60};
  constexpr DisplayModeEntry kSame{{640, 480}, 32, 60};
  constexpr DisplayModeEntry kSameShallow{{640, 480}, 16, 60};
  constexpr DisplayModeEntry kDouble{{1280, 960}, 32, 60};
  constexpr DisplayModeEntry kTriple{{1920, 1440}, 32, 60};
  constexpr DisplayModeEntry kWide{{1920, 1080}, 32, 60};
  constexpr DisplayModeEntry kWideShallow{{1920, 1080}, 16, 60};
  constexpr DisplayModeEntry kHugeShallow{{2560, 1440}, 16, 60};
  // A desktop smaller than 640 x 480 will do for kBorderless but sends kDesktop on to the largest
  // mode. Without the screen's own size at 32 bits, kWholeMultiple settles for 1280 x 960 over
  // 1920 x 1440, or, with no multiple at all, for the desktop. For kLargest size counts before
  // depth: 2560 x 1440 at 16 bits beats 1920 x 1080 at 32, and depth settles a tie.
  const struct {
    FullScreenResolution requested;
    MonitorInfo display;
    DisplayModeEntry chosen;
    FullScreenResolution effective;
  } kCases[] = {
      {kBorderless, {.desktop = kSmall, .modes = {kWide}}, kSmall, kBorderless},
      {kDesktop, {.desktop = kDouble, .modes = {kWide}}, kDouble, kDesktop},
      {kDesktop, {.desktop = kSmall, .modes = {kWide}}, kWide, kLargest},
      {kWholeMultiple, {.modes = {kTriple, kDouble, kSame}}, kSame, kWholeMultiple},
      {kWholeMultiple, {.modes = {kSameShallow, kTriple, kDouble}}, kDouble, kLargest},
      {kWholeMultiple, {.modes = {kSameShallow}}, kSameShallow, kLargest},
      {kWholeMultiple, {.desktop = kWide, .modes = {kSmall, kWide}}, kWide, kDesktop},
      {kLargest, {.modes = {kWide, kHugeShallow}}, kHugeShallow, kLargest},
      {kLargest, {.modes = {kWideShallow, kWide}}, kWide, kLargest},
      {kLargest, {}, kNoDisplayMode, kLargest},
  };
  for (int row = 0; const auto& [requested, display, chosen, effective] : kCases) {
    ScreenMode screen{.colorBits = 32, .requestedResolution = requested};
    ChooseFullScreenMode(screen, display);
    EXPECT_EQ(screen.displayMode, chosen) << row;
    EXPECT_EQ(screen.resolution, effective) << row++;
  }
}

}  // namespace
}  // namespace varur
