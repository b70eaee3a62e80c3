/*
 * Carries out what a change of the window's active state means for the display, the media and the
 * topmost flag. QueueWindowActivation holds a change back during a pump pass and otherwise passes
 * it straight to HandleWindowActivation. ReplayQueuedActivations later hands over the held ones,
 * oldest first. A change to the state that the window already has does nothing.
 */
#include "media/window/activation.h"

#include "media/base/library_phase.h"
#include "media/base/log.h"
#include "media/window/desktop.h"
#include "media/window/message_pump.h"
#include "media/window/windows_version.h"

namespace varur {
namespace {

constexpr std::size_t kMaxQueuedActivations = 512;

bool IsBorderlessFullScreen() { return !IsWindowMode() && !IsExclusiveFullScreen(); }

void Activate(WindowState& window) {
  if (!IsExclusiveFullScreen()) window.screen.CheckDeviceLost();
  if (IsExclusiveFullScreen() && IsLibraryStarted()) {
    window.screen.TakeFullScreen();
    window.listener.ResumeMedia();
    return;
  }
  if (!GetRunWhileInactive()) window.listener.ResumeMedia();
  if (IsBorderlessFullScreen()) desktop::SetTopmost(true);
}

void LeaveExclusiveFullScreen(WindowState& window) {
  window.screen.LeaveFullScreen();
  if (GetWindowsVersion() >= WindowsVersion::kVista || !window.screen.DrawsWithHardware()) {
    desktop::RestoreDisplayMode();
    desktop::Minimise();
  }
}

// DirectDraw loses its surfaces with the display, so the program can neither go on nor come back without restoring
// them.
void GiveUpDirectDraw(WindowState& window) {
  SetDesktopCompositionEnabled(true);
  if (window.screen.HasGraphRestoreCallback()) {
    window.listener.PauseMedia();
    return;
  }
  AddLogTextU16(u"復元関数が登録されていないため終了します\n");
  PostCloseOnce(window);
}

void Deactivate(WindowState& window) {
  if (IsExclusiveFullScreen()) LeaveExclusiveFullScreen(window);
  // This is asked before the run-while-inactive setting, so losing DirectDraw pauses the media or
  // closes the program even if it is set to run on.
  if (IsExclusiveFullScreen() && window.screen.HoldsDirectDraw()) {
    GiveUpDirectDraw(window);
  } else if (!GetRunWhileInactive()) {
    window.listener.PauseMedia();
  }
  if (IsBorderlessFullScreen()) desktop::SetTopmost(false);
}

}  // namespace

bool IsPaused(const WindowState& window) { return (!window.active || window.minimised) && !GetRunWhileInactive(); }

void HandleWindowActivation(WindowState& window, bool active) {
  if (active == window.active) return;
  window.active = active;
  // During creation only the flag is recorded; neither the screen nor the listener is told.
  if (window.creating) return;

  // On deactivation the window already counts as inactive here, so a wait reached from the calls
  // below would hold until it became active again.
  const InactiveWaitSuppression noWaiting;
  if (active) {
    Activate(window);
  } else {
    Deactivate(window);
  }
  window.listener.OnActivationChanged(active);
}

void QueueWindowActivation(WindowState& window, bool active) {
  if (window.pumping && !window.creating && window.queuedActivations.size() < kMaxQueuedActivations) {
    window.queuedActivations.push_back(active);
  } else {
    HandleWindowActivation(window, active);
  }
}

void ReplayQueuedActivations(WindowState& window) {
  while (!window.queuedActivations.empty()) {
    const bool active = window.queuedActivations.front();
    // Taken off before it is handled, so that a replay started from within the handler goes on
    // with the next change instead of repeating this one.
    window.queuedActivations.erase(window.queuedActivations.begin());
    HandleWindowActivation(window, active);
  }
}

}  // namespace varur
