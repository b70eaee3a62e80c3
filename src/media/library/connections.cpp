#include "media/library/connections.h"

#include "media/audio/sound_system.h"
#include "media/base/async_load.h"
#include "media/base/library_state.h"
#include "media/base/memory.h"
#include "media/graphics/system.h"
#include "media/input/input.h"
#include "media/input/input_events.h"
#include "media/movie/movie.h"
#include "media/text_entry/ime.h"
#include "media/text_entry/text_entry.h"

namespace varur {
namespace {

// What must go on even while the program stands still.
void RunBackgroundWork() {
  RunSoundBackgroundWork();
  if (IsOnMainThread() && !GetQuitRequest()) RunMainThreadRequests();
  ReleaseIdleWorkSurfaces();
  UpdateTrackedMemoryClock();
}

// The window exists before and after most modules, so every call made here must be harmless while its module is not
// running.
class Modules final : public WindowListener {
  void OnIdle() override { RunBackgroundWork(); }

  void OnPumpPass() override {
    RunBackgroundWork();
    UpdateKeyboardState();
    UpdatePadVibrationTimers();
    FollowDefaultSoundDevice();
    ProcessActiveKeyInput();
  }

  void OnActivationChanged(bool active) override {
    if (active) RestoreImeAfterActivation();
    ReacquireDevices();
  }

  void PauseMedia() override {
    PauseMoviesOnDeactivation();
    SuspendResumeSounds(true);
  }

  void ResumeMedia() override {
    SuspendResumeSounds(false);
    ResumeMoviesAfterActivation();
  }

  // The desktop changed its colour depth but the graphs can be restored, so the program goes on: the movies that the
  // change stopped play again.
  void OnDisplayDepthChanged() override { ResumeMoviesAfterActivation(); }

  void OnDevicesChanged() override { SetupPads(); }
  void OnMouseButton(MouseButton button, bool down, Point position) override {
    StockMouseClickLog(button, down, position);
  }
  void OnWheel(WheelAxis axis, int units) override { StockMouseWheel(axis, units); }
  void OnTouch(std::span<const TouchPoint> points) override { AddTouchInputLog(points); }

  void OnEditingKey(EditingKey key) override { TypeEditingKey(key); }
  void OnCharacter(char16_t unit) override { TypeCharacter(unit); }
  std::intptr_t OnImeMessage(const WindowMessage& message) override { return HandleImeMessage(message); }
};

}  // namespace

WindowListener& GetModulesWindowListener() {
  static Modules modules;
  return modules;
}

}  // namespace varur
