/*
 * Shows the finished screen, through the back end if there is one and otherwise by copying the
 * screen image into the window. FlipScreen is the checked way in: it closes the pending masked
 * area and calls PresentScreen, which picks the route. For software drawing, OpenSoftwareOutput
 * has to come first and CloseSoftwareOutput undoes it, restoring the desktop's mode if it was
 * changed. While the front screen is the draw target, a timer that sets itself again keeps
 * presenting.
 */
#include "media/graphics/present.h"

#include <utility>

#include "media/base/library_phase.h"
#include "media/base/library_state.h"
#include "media/base/log.h"
#include "media/graphics/backend.h"
#include "media/graphics/backend_choice.h"
#include "media/graphics/output.h"
#include "media/graphics/screen.h"
#include "media/graphics/software_painter.h"
#include "media/graphics/system.h"
#include "media/graphics/vertical_blank.h"
#include "media/window/message_pump.h"
#include "media/window/window.h"

namespace varur {
namespace {

constexpr int kFrontScreenRefreshMilliseconds = 32;
constexpr int kErrorUnsupportedDepth = 0x1020003;
constexpr int kErrorModeChangeFailed = 0x1020004;

// For a while after a change of mode the system still repaints the borders with what was there.
constexpr int kBlackFramesAfterModeChange = 10;

// Set only after a successful change, so that closing leaves alone a display that was never
// switched.
bool displayModeChanged = false;
int blackFramesLeft = 0;

// On the display that the mode was chosen from, which need not be the primary one.
bool TryDisplayModes(ScreenMode& screen, Size size) {
  // Tries the wanted refresh rate first, then leaves the rate to the system. The 0 is written into
  // the shared screen mode and stays there, whether or not the later tries succeed.
  const MonitorInfo* const display = GetDisplayInUse();
  if (output::ChangeDisplayMode(display, {size, screen.colorBits, screen.refreshRate}, true)) return true;
  screen.refreshRate = 0;
  if (output::ChangeDisplayMode(display, {size, screen.colorBits}, false)) return true;
  // The copy into the window converts, so any screen can be shown in 32 bits; a program that chose software drawing
  // is given that last try.
  return IsHardwareDrawingSwitchedOff() && output::ChangeDisplayMode(display, {size, 32}, false);
}

int ChangeDisplayModeGdi() {
  ScreenMode& screen = CurrentScreenMode();
  AddLogFormatU16(u"画面モードの変更処理を開始します %u x %u  %u bit ", screen.size.width, screen.size.height,
                  screen.colorBits);
  const LogIndent indent;
  const DisplayModeEntry mode = ChooseFullScreenMode();
  // Only 16 and 32 bits pass; a choice of 24, for example, is refused before the display is
  // touched.
  if (mode.colorBits != 16 && mode.colorBits != 32) {
    AddLogTextU16(u"失敗しました\n");
    return AddLogTextU16WithError(kErrorUnsupportedDepth,
                                  u"メディアライブラリが対応していない画面カラーモードが指定されました\n");
  }
  AddLogTextU16(u"画面解像度を変更します... ");
  if (!TryDisplayModes(screen, mode.size)) {
    return AddLogTextU16WithError(kErrorModeChangeFailed, u"画面モードの変更に失敗しました\n");
  }
  AddLogTextU16(u"成功しました\n");
  displayModeChanged = true;
  blackFramesLeft = kBlackFramesAfterModeChange;
  return 0;
}

int PresentInSoftware() {
  const ScreenMode& screen = CurrentScreenMode();
  const MemImg& image = GetScreenImages().screen;
  // With no screen image there is nothing to show, which does not count as a failure.
  if (!image.IsReady()) return 0;
  // The wait comes right before the painting, so that the copy starts at the blank.
  if (screen.waitForVBlank) WaitForNextVerticalBlank();
  if (blackFramesLeft > 0) {
    --blackFramesLeft;
    // Blackens the whole display area, borders included, before the picture is drawn over its own
    // part.
    output::PaintBlack(screen.displayMode.size);
  }
  output::ShowImage(image, GetWindowLayout().picture);
  return 0;
}

// The timer fires once, so each tick sets the next. An inactive window skips the refresh but keeps
// the timer going; another draw target or the end of graphics stops it.
void OnFrontScreenTick() {
  if (!IsGraphicsStarted() || GetDrawTargetScreen() != kFrontScreen) return;
  if (IsWindowActive()) RefreshScreen();
  StartFrontScreenRefresh();
}

}  // namespace

int OpenSoftwareOutput() {
  // Without them the screen is simply shown at once.
  SetupVerticalBlankWaits();
  if (IsExclusiveFullScreen() && ChangeDisplayModeGdi() < 0) {
    ReleaseVerticalBlankWaits();
    return -1;
  }
  // Measured after the change of mode, since the new mode may have another refresh rate.
  MeasureRefreshPeriod();
  return 0;
}

void CloseSoftwareOutput() {
  ReleaseVerticalBlankWaits();
  blackFramesLeft = 0;
  if (std::exchange(displayModeChanged, false)) output::RestoreDesktopMode();
}

int PresentScreen() {
  const InactiveWaitSuppression noWait;
  DrawState& state = GetDrawState();
  const int result = state.backend ? state.backend->Present() : PresentInSoftware();
  // Hands this frame's count of draw calls over as the previous frame's and starts the next from
  // 0, even when presenting failed.
  state.previousFrameDrawCallCount = std::exchange(state.drawCallCount, 0);
  return result;
}

void StartFrontScreenRefresh() { output::SetRefreshTimer(kFrontScreenRefreshMilliseconds, OnFrontScreenTick); }

int FlipScreen() {
  if (!IsLibraryStarted() || !IsGraphicsStarted() || GetQuitRequest()) return -1;
  // Model drawing may still be waiting in the masked work copy; it has to reach the target before
  // that is shown.
  ClosePendingMaskedArea();
  return PresentScreen();
}

int RefreshScreen() {
  if (Backend* const backend = GetDrawState().backend; backend && IsGraphicsStarted()) backend->PrepareSubBackBuffer();
  return FlipScreen();
}

}  // namespace varur
