/*
 * Sets the size, depth and scaling of the screen and moves a running graphics system over to them.
 * Before the library starts, a change only writes the stored mode. Afterwards the graphics system
 * is shut down and started in one candidate mode after another until one works. An attempt writes
 * its mode to the shared ScreenMode first, so what stands there at the end is the mode that came
 * up, and the result code is worked out from it.
 */
#include "media/graphics/screen.h"

#include <algorithm>
#include <vector>

#include "media/base/library_phase.h"
#include "media/base/log.h"
#include "media/base/matrix.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/draw_target.h"
#include "media/graphics/listeners.h"
#include "media/graphics/system.h"
#include "media/window/message_pump.h"
#include "media/window/window.h"

namespace varur {
namespace {

constexpr int kFellBack = -2;
constexpr DisplayModeEntry kFallbackMode{kDefaultScreenSize, 16};
constexpr DisplayModeEntry kLastFallbackMode{kDefaultScreenSize, 32};

DisplayModeEntry StoredMode() {
  const ScreenMode& screen = CurrentScreenMode();
  return {screen.size, screen.colorBits, screen.refreshRate};
}

// An earlier start may have altered the resolution in use, so it goes back to the requested one
// each time. The colour layout is provisional: start-up sets it again once it knows whether a
// device draws.
void StoreMode(const DisplayModeEntry& mode) {
  ScreenMode& screen = CurrentScreenMode();
  screen.size = mode.size;
  screen.colorBits = mode.colorBits;
  screen.refreshRate = mode.refreshRate;
  screen.resolution = screen.requestedResolution;
  SetMatrixScreenSize(mode.size);
  SetScreenColorLayout(mode.colorBits == 32 ? ScreenColorLayout::kSoftware32 : ScreenColorLayout::kSoftware16);
}

bool RestartInFirstWorkingMode(const DisplayModeEntry& wanted) {
  std::vector<DisplayModeEntry> modes{wanted};
  if (wanted.size == kEmulatedScreenSize) modes.push_back({kDefaultScreenSize, wanted.colorBits, wanted.refreshRate});
  // The list is complete before the loop overwrites the stored mode, so StoredMode() here is still
  // the mode in use until now. If every candidate fails, the last one stays stored.
  modes.insert(modes.end(), {StoredMode(), kFallbackMode, kLastFallbackMode});

  ShutDownGraphics();
  for (const DisplayModeEntry& mode : modes) {
    StoreMode(mode);
    if (StartUpGraphics() == 0) return true;
  }
  return false;
}

// The window may have changed size under the new device: its target is bound again, and the extra slots emptied.
void SelectRenderTargetsAgain() {
  const DrawState& state = GetDrawState();
  const GraphSurface first = state.targets[0];
  SetRenderTargetSlot(0, first.graph, first.surface, first.mipLevel);
  if (!state.backend) return;
  for (int slot = 1; slot < std::min(state.device.renderTargetCount, kMaxRenderTargets); ++slot) {
    SetRenderTargetSlot(slot, -1);
  }
}

int ApplyModeChange(const DisplayModeEntry& mode) {
  if (!IsLibraryStarted()) return 0;
  // Queued drawing must go out while the graphs and the device it uses still exist.
  FlushDrawBatch();
  AddLogTextU16(u"画面モード変更処理を開始します\n");
  IndentLog();
  NotifyGraphicsListeners(&GraphicsListener::OnScreenModeChanging);
  const bool restarted = RestartInFirstWorkingMode(mode);
  if (restarted && !IsExclusiveFullScreen()) ApplyWindowStyle(true);
  UnindentLog();
  if (!restarted) return AddLogTextFail(u"予期せぬ画面モード変更不能現象が起きました2\n");

  AddLogTextU16(u"画面モード変更処理は正常に終了しました\n");
  PumpWindowMessagesCore();
  SelectRenderTargetsAgain();
  return 0;
}

// In full screen proper the display has the last word on depth and rate.
bool IsInPlace(const DisplayModeEntry& mode) {
  return IsExclusiveFullScreen() ? StoredMode().size == mode.size : StoredMode() == mode;
}

}  // namespace

int ChangeScreenGraphMode(Size size, int colorBits, int refreshRate) {
  const DisplayModeEntry mode{CurrentScreenMode().emulate320x240 ? kEmulatedScreenSize : size,
                              colorBits != 0 ? colorBits : kDefaultScreenColorBits, refreshRate};
  if (mode.size.width <= 0 || mode.size.height <= 0) return -1;
  if (mode.colorBits != 8 && mode.colorBits != 16 && mode.colorBits != 32) return -1;
  if (!IsLibraryStarted()) {
    StoreMode(mode);
    return 0;
  }

  const DisplayModeEntry previous = StoredMode();
  // A mode that is already stored needs no restart, unless graphics is not running.
  if ((mode != previous || !IsGraphicsStarted()) && ApplyModeChange(mode) < 0) return -1;
  if (IsInPlace(mode)) return 0;
  // Coming back to the previous mode counts as failure: from 800 x 600, a refused 1024 x 768 that
  // ends at 800 x 600 again gives -1. Only a screen that changed and now matches the fallback
  // gives -2.
  return StoredMode() != previous && IsInPlace(kFallbackMode) ? kFellBack : -1;
}

int ReapplyScreenMode() { return ApplyModeChange(StoredMode()); }

int SetScreenEmulation320x240(bool emulate) {
  if (IsLibraryStarted()) return -1;
  ScreenMode& screen = CurrentScreenMode();
  screen.emulate320x240 = emulate;
  if (!emulate) return 0;
  screen.scalingFilter = ScalingFilter::kNearest;
  return ChangeScreenGraphMode(kEmulatedScreenSize, screen.colorBits, screen.refreshRate);
}

void SelectFullScreenResolutionMode(FullScreenResolution resolution) {
  ScreenMode& screen = CurrentScreenMode();
  if (screen.requestedResolution == resolution) return;
  // Both are set, since a restart copies the request over the resolution in use.
  screen.requestedResolution = screen.resolution = resolution;
  if (IsWindowMode() || !IsLibraryStarted()) return;
  ApplyWindowStyle(true);
  ReapplyScreenMode();
}

void SetFullScreenScalingFilter(ScalingFilter filter) { CurrentScreenMode().scalingFilter = filter; }

}  // namespace varur
