// Answers what the main window asks of graphics.
#include "media/window/window_screen.h"

#include <utility>

#include "media/graphics/backend.h"
#include "media/graphics/draw_snapshot.h"
#include "media/graphics/graph_restore.h"
#include "media/graphics/screen.h"
#include "media/graphics/system.h"
#include "media/graphics/vertical_blank.h"

namespace varur {
namespace {

constexpr DrawState& state = GetDrawState();

// Null also while a back end is still starting: the window messages of that time are not for it.
Backend* RunningBackend() { return IsGraphicsStarted() ? state.backend : nullptr; }

class GraphicsWindowScreen final : public WindowScreen {
 public:
  // True as soon as a back end is set, even while it is still starting, unlike the test in
  // RunningBackend.
  bool DrawsWithHardware() const override { return state.backend != nullptr; }
  bool DrawsToBackScreen() const override { return IsGraphicsStarted() && GetDrawTargetScreen() == kBackScreen; }
  bool HoldsDirectDraw() const override { return HasVerticalBlankWaits(); }
  // The qualified name is needed: the member hides the free function, and a plain call would
  // recurse without end.
  bool HasGraphRestoreCallback() const override { return varur::HasGraphRestoreCallback(); }

  std::uint32_t BackgroundColor() const override {
    return MakeColorU8(state.background.red, state.background.green, state.background.blue, 0).Argb();
  }

  int ApplyModeChange() override {
    // The settings are captured before the mode is applied again and put back whatever the result,
    // which is returned unchanged.
    const DrawSettingsSnapshot settings = CaptureDrawSettings();
    const int result = ReapplyScreenMode();
    RestoreDrawSettings(settings);
    return result;
  }

  void Refresh() override {
    bool& waitForVBlank = CurrentScreenMode().waitForVBlank;
    // The flag belongs to the current screen mode, so it is switched off for this one refresh and
    // then gets its former value back.
    const bool waited = std::exchange(waitForVBlank, false);
    RefreshScreen();
    waitForVBlank = waited;
  }

  void FollowWindow() override {
    // The object lives for this statement only, so its constructor and destructor run back to
    // back.
    if (GetDrawTargetScreen() == kFrontScreen) const MaskSuspension offAndOnAgain;
  }

  void CheckDeviceLost() override {
    if (Backend* const backend = RunningBackend()) backend->CheckDeviceLost();
  }

  void TakeFullScreen() override {
    if (Backend* const backend = RunningBackend()) {
      backend->TakeFullScreen();
    } else {
      // With no running back end, the device mode is reset instead of the request being dropped.
      ResetDeviceKeepMode();
    }
  }

  void LeaveFullScreen() override {
    if (Backend* const backend = RunningBackend()) backend->LeaveFullScreen();
  }

  // Passes the flag's present value through its setter again.
  void ReapplyGdiDrawFlag() override { SetGdiDrawFlag(GetGdiDrawFlag()); }
};

}  // namespace

WindowScreen& GetGraphicsWindowScreen() {
  static GraphicsWindowScreen screen;
  return screen;
}

}  // namespace varur
