/*
 * Runs the window's messages in passes and holds a paused program until it may go on. On the main
 * thread a pass drains the messages first; then it replays the activation changes queued meanwhile
 * and gives the listener its turn. WaitWhileInactive repeats such passes until the pause ends, the
 * window closes or the program is to quit.
 */
#include "media/window/message_pump.h"

#include <atomic>
#include <utility>

#include "media/base/async_load.h"
#include "media/base/clock.h"
#include "media/base/library_state.h"
#include "media/window/activation.h"
#include "media/window/cursor.h"
#include "media/window/desktop.h"
#include "media/window/window_events.h"
#include "media/window/window_state.h"

namespace varur {
namespace {

constexpr int kRoundsWhileClosing = 10;
// Above this line of the screen, a cursor that Windows shows for the top edge is left alone.
constexpr int kCursorEdgeHeight = 60;

// A count rather than a flag, so that nested suppressions last until the outermost is gone.
std::atomic<int> waitSuppressions = 0;
std::atomic<bool> pumpBlocked = false;

// Goes round until the messages run out; for a paused program, until there is a reason to go on.
void DrainMessages(WindowState& window) {
  for (int round = 1;; ++round) {
    const bool paused = IsPaused(window);
    if (paused) {
      SleepMilliseconds(1);
      FinishPendingRepaint(window);
    }

    const bool handledAny = desktop::DispatchMessages(window.dialog);
    if (paused && !handledAny) {
      window.listener.OnIdle();
      SleepMilliseconds(1);
    }

    // A closing window gets at most ten rounds, so neither a pause nor a steady stream of messages
    // can hold the pass.
    if (GetQuitRequest() || (window.closing != Closing::kNo && round >= kRoundsWhileClosing)) return;
    // The pause is looked up again because the messages may have changed it. A queued activation
    // must also end the loop: window.active changes only when RunPass replays the queue
    // afterwards, so waiting here for it would never end.
    if (!handledAny && (!IsPaused(window) || window.closePosted || !window.queuedActivations.empty())) return;
  }
}

void KeepFullScreenCursor(WindowState& window) {
  if (!window.screen.DrawsWithHardware()) {
    window.screen.ReapplyGdiDrawFlag();
    ReapplyCursorSetting(window);
  } else if (MapScreenToDrawPoint(desktop::CursorPosition()).y > kCursorEdgeHeight) {
    ReapplyCursorSetting(window);
  }
}

void RunPass(WindowState& window) {
  // The old value is put back at the end, so that a nested pass does not clear the flag for the
  // outer one.
  const bool wasPumping = std::exchange(window.pumping, true);
  if (IsOnMainThread()) {
    DrainMessages(window);
    if (IsExclusiveFullScreen()) KeepFullScreenCursor(window);
  }
  // The pumping flag is still set, so changes that arrive during the replay join the end of the
  // queue and are handled by the same loop.
  if (!window.closePosted && !GetQuitRequest()) ReplayQueuedActivations(window);
  {
    const InactiveWaitSuppression noWaiting;
    window.listener.OnPumpPass();
  }
  window.pumping = wasPumping;
}

}  // namespace

int PumpWindowMessagesCore() {
  if (pumpBlocked) return 0;
  if (WindowState* window = MainWindowState()) RunPass(*window);
  return GetQuitRequest() ? -1 : 0;
}

int WaitWhileInactive() {
  if (!IsOnMainThread() || waitSuppressions > 0) return 0;
  const WindowState* window = MainWindowState();
  if (!window || !IsPaused(*window) || GetQuitRequest() || pumpBlocked) return 0;

  // A window that is closing will not become active again.
  while (IsPaused(*window) && window->closing == Closing::kNo) {
    if (PumpWindowMessagesCore() != 0) return -1;
  }
  return 0;
}

InactiveWaitSuppression::InactiveWaitSuppression() { ++waitSuppressions; }
InactiveWaitSuppression::~InactiveWaitSuppression() { --waitSuppressions; }

PumpBlock::PumpBlock() : wasBlocked_(pumpBlocked.exchange(true)) {}
PumpBlock::~PumpBlock() { pumpBlocked = wasBlocked_; }

}  // namespace varur
