/*
 * Turns decoded window messages into changes of the shared WindowState and into calls on its
 * screen and listener. Moves and sizes refresh the recorded client rectangle, which mouse
 * positions are later mapped with. In exclusive full screen, moves, drags, paints and depth
 * changes are left alone. A partial paint leaves a time stamp in the state, which a later paint or
 * FinishPendingRepaint turns into a repaint.
 */
#include "media/window/window_events.h"

#include <utility>

#include "media/base/clock.h"
#include "media/base/library_phase.h"
#include "media/base/library_state.h"
#include "media/base/log.h"
#include "media/window/activation.h"
#include "media/window/desktop.h"
#include "media/window/message_pump.h"
#include "media/window/screen_mode.h"
#include "media/window/window_placement.h"

namespace varur {
namespace {

constexpr int kRepaintDelayMilliseconds = 64;

// The stamp is cleared first, since a refresh shows the whole picture and so answers a partial
// paint still waiting.
void Repaint(WindowState& window) {
  const InactiveWaitSuppression noWaiting;
  window.repaintPendingSince.reset();
  window.screen.Refresh();
}

}  // namespace

void OnCloseRequested(WindowState& window) {
  AddLogTextU16(u"ウインドウを閉じようとしています\n");
  // A close that the library itself began keeps its reason when the close message arrives
  // afterwards.
  if (window.closing == Closing::kNo) window.closing = Closing::kByUser;
}

void OnDestroyed() {
  AddLogTextU16(u"ウインドウが破棄されようとしています\n");
  SetQuitRequest();
  AddLogTextU16(u"ソフトを終了する準備が整いました\n");
}

void OnMoved(WindowState& window) {
  if (IsExclusiveFullScreen()) return;
  RecordClientRect(window);
  if (!window.changingMode) window.screen.FollowWindow();
}

void OnResized(WindowState& window, WindowShape shape) {
  window.minimised = shape == WindowShape::kMinimised;
  if (shape == WindowShape::kMaximised) {
    // Set on the change to maximised, not on a repeated size message. Minimising clears the size
    // too, so coming back to maximised counts as a new change.
    if (!window.maximisedClient) window.justMaximised = true;
    window.maximisedClient = desktop::ClientRect().Extent();
  } else {
    window.maximisedClient.reset();
  }
  HandleWindowSize(window);
}

Rect OnSizing(WindowState& window, SizingEdge edge, const Rect& proposed) {
  if (IsExclusiveFullScreen()) return proposed;

  WindowSettings& settings = MainWindowSettings();
  const Rect outer = desktop::OuterRect();
  const SizingRules rules{.desktop = DisplayArea().Extent(),
                          .frame = {outer.Width() - window.client.Width(), outer.Height() - window.client.Height()},
                          .screen = WindowedScreenSize(),
                          .fixedRate = settings.keepsSize ? std::optional(settings.rate) : std::nullopt};
  const Sizing sizing = ConstrainSizing(proposed, edge, rules);
  // HandleWindowSize derives the client size from this rate, so without the new one the window
  // would spring back to its old size.
  settings.rate = sizing.rate;
  return sizing.outer;
}

void OnModalLoopEntered(WindowState& window) {
  if (!std::exchange(window.inModalLoop, true)) HandleWindowActivation(window, false);
}

void OnModalLoopLeft(WindowState& window) {
  if (std::exchange(window.inModalLoop, false)) QueueWindowActivation(window, true);
}

std::optional<std::uint32_t> OnPaint(WindowState& window, const Rect& area) {
  if (IsExclusiveFullScreen()) return std::nullopt;
  if (!IsLibraryStarted()) return window.screen.BackgroundColor();
  // The front screen has a timer of its own.
  if (!window.screen.DrawsToBackScreen()) return std::nullopt;

  // A paint of the whole client repaints at once. Of partial ones, the first starts the clock and
  // a later one checks it.
  if (area.Contains(Rect::At({}, window.client.Extent()))) {
    Repaint(window);
  } else if (window.repaintPendingSince) {
    FinishPendingRepaint(window);
  } else {
    window.repaintPendingSince = GetTickMilliseconds();
  }
  return std::nullopt;
}

void FinishPendingRepaint(WindowState& window) {
  if (!window.repaintPendingSince) return;
  const int waited = GetTickMilliseconds() - *window.repaintPendingSince;
  // At 64 milliseconds it still waits, at 65 it repaints. A tick count that has wrapped round
  // gives a negative wait, which repaints rather than stalls.
  if (waited > kRepaintDelayMilliseconds || waited < 0) Repaint(window);
}

void OnDisplayChanged(WindowState& window, int colorBits) {
  if (IsExclusiveFullScreen() || window.changingMode || colorBits == GetScreenColorBitDepth()) return;
  if (window.screen.HasGraphRestoreCallback() && colorBits != 24 && colorBits != 8) {
    window.listener.OnDisplayDepthChanged();
    return;
  }
  AddLogTextU16(u"復元関数が登録されていないためか画面が24ビットカラー、又は8ビットカラーに変更されたため終了します\n");
  PostCloseOnce(window);
}

void OnMouseButton(WindowState& window, MouseButton button, bool down, Point position) {
  const Point onDesktop{window.client.left + position.x, window.client.top + position.y};
  window.listener.OnMouseButton(button, down, MapScreenToDrawPoint(onDesktop));
}

}  // namespace varur
