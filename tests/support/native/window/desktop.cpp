/*
 * Simulates the main window and its desktop in memory. Functions of the test namespace queue input
 * as closures, and DispatchMessages runs them in order on the calling thread, where they reach the
 * window's listener and event handlers. Moves and maximising act at once on the shared
 * HeadlessDesktop and then report to the same handlers. Open starts a window's life, Destroy ends
 * it, and Forget also drops its record and whatever is still queued.
 */
#include "media/window/desktop.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>

#include "media/base/library_state.h"
#include "media/window/activation.h"
#include "media/window/displays.h"
#include "media/window/window_events.h"
#include "media/window/windows_version.h"
#include "support/native/window/headless_desktop.h"

namespace {

using namespace varur;
using test::Desktop;

// Guards the queue alone; the other state here is used without a lock.
std::mutex queueMutex;
std::deque<std::function<void()>> queue;
// Stays set after the window is destroyed, until Forget, so Window() still gives a handle in
// between.
bool windowOnRecord = false;
Rect restoredRect;

WindowState& MainWindow() { return *MainWindowState(); }

std::function<void()> NextMessage() {
  const std::scoped_lock lock(queueMutex);
  if (queue.empty()) return nullptr;
  // Handed out so that it runs after the lock is released: a message that posts another would
  // otherwise deadlock on queueMutex.
  auto message = std::move(queue.front());
  queue.pop_front();
  return message;
}

void Destroy() {
  // The flag is cleared first, so OnDestroyed runs once per window even when a close is followed
  // by Forget.
  if (std::exchange(Desktop().windowExists, false)) OnDestroyed();
}

void MoveTo(const Rect& outer) {
  // Stored before the handlers run, so that they see the new place when they ask for OuterRect.
  Desktop().outer = outer;
  OnMoved(MainWindow());
  OnResized(MainWindow(), Desktop().maximised ? WindowShape::kMaximised : WindowShape::kNormal);
}

void Maximise(bool maximised) {
  // Without this return, maximising twice would overwrite restoredRect with the full display, and
  // the old place would be lost. The flag is also set before MoveTo, which picks the reported
  // shape from it.
  if (std::exchange(Desktop().maximised, maximised) == maximised) return;
  if (maximised) restoredRect = Desktop().outer;
  MoveTo(maximised ? desktop::PrimaryDisplay() : restoredRect);
}

}  // namespace

namespace test {

HeadlessDesktop& Desktop() {
  static HeadlessDesktop desktop;
  return desktop;
}

void PostToWindow(std::function<void()> action) {
  const std::scoped_lock lock(queueMutex);
  queue.push_back(std::move(action));
}

void CloseWindow() {
  PostToWindow([] {
    OnCloseRequested(MainWindow());
    // Follows in the same message, so the window goes whatever the handler decides.
    Destroy();
  });
}

void SetWindowFocus(bool focused) {
  PostToWindow([=] { QueueWindowActivation(MainWindow(), focused); });
}

void MaximiseWindowNow(bool maximised) { Maximise(maximised); }

void SetWindowMaximised(bool maximised) {
  PostToWindow([=] { Maximise(maximised); });
}

void TypeText(std::u16string_view text) {
  // Each UTF-16 unit is a message of its own, so a character outside the basic plane arrives as
  // two. The units are copied, so the text need not outlive the call.
  for (const char16_t unit : text) PostToWindow([=] { MainWindow().listener.OnCharacter(unit); });
}

void TypeKey(EditingKey key) {
  PostToWindow([=] { MainWindow().listener.OnEditingKey(key); });
}

void TurnWheel(int notches) {
  // Windows counts 120 per wheel notch, so -2 notches arrive as -240.
  PostToWindow([=] { MainWindow().listener.OnWheel(WheelAxis::kVertical, notches * 120); });
}

}  // namespace test

// Older than Windows 10, whose filter for repeated characters would drop what a test types in no time.
SystemVersion varur::ReadSystemVersion() { return {.major = 6, .minor = 3, .build = 9600}; }

namespace varur::desktop {

bool HasWindowOfClass(const std::u16string& className) { return className == Desktop().otherInstanceClass; }
bool RegisterWindowClass(const std::u16string&, int) { return true; }
void UnregisterWindowClass(const std::u16string&) {}

bool Open(const std::u16string&, const std::u16string& title, WindowStyle style, const Rect& outer) {
  test::HeadlessDesktop& desktop = Desktop();
  // A refusal leaves the state of any earlier window untouched.
  if (desktop.refusesWindows) return false;
  desktop.title = title;
  desktop.style = style;
  desktop.outer = outer;
  desktop.maximised = false;
  desktop.topmost = style.extendedBits & WindowStyle::kExtendedTopmost;
  return desktop.windowExists = windowOnRecord = true;
}

NativeWindow Window() { return windowOnRecord ? &Desktop() : nullptr; }

void Show(bool maximised) {
  if (maximised) Maximise(true);
}

void PostClose() { test::CloseWindow(); }

void Forget() {
  // Comes before the queue is cleared, so that anything the destruction posts is dropped too, and
  // before the lock, which posting needs.
  Destroy();
  windowOnRecord = false;
  const std::scoped_lock lock(queueMutex);
  queue.clear();
}

bool DispatchMessages(NativeWindow) {
  bool any = false;
  // The quit request is checked before a message is taken, so messages behind the one that quits
  // stay queued. Those posted by a running message are handled in the same call.
  for (std::function<void()> message; !GetQuitRequest() && (message = NextMessage()); any = true) message();
  return any;
}

Rect OuterRect() { return Desktop().outer; }

Rect ClientRect() {
  const Rect outer = OuterRect();
  const Rect frame = FrameOf(Desktop().style);
  // The frame holds signed offsets from the client area to the outer edge: a left of -8 with an
  // outer left of 100 gives a client left of 108.
  return {outer.left - frame.left, outer.top - frame.top, outer.right - frame.right, outer.bottom - frame.bottom};
}

Rect FrameOf(WindowStyle style) { return style.Has(WindowStyle::kCaption) ? test::HeadlessDesktop::kFrame : Rect{}; }

void SetStyle(WindowStyle style) {
  // Losing the maximised bit restores the window; gaining it does not maximise.
  if (!style.Has(WindowStyle::kMaximised)) Maximise(false);
  Desktop().style = style;
}

void RedrawFrame() {}
void SetTitle(const std::u16string& title) { Desktop().titles.push_back(Desktop().title = title); }
void SetIcon(int) {}

void Place(const Rect& outer, Stacking stacking) {
  // Set before the move, so its handlers see the new stacking.
  if (stacking != Stacking::kUnchanged) SetTopmost(stacking == Stacking::kTopmost);
  MoveTo(outer);
}

void SetTopmost(bool topmost) { Desktop().topmost = topmost; }
void BringToTop() {}
void Activate() {}
void SeizeForeground() {}
// Only reports the shape; the stored place and maximised flag stay as they are.
void Minimise() { OnResized(MainWindow(), WindowShape::kMinimised); }

Point CursorPosition() { return Desktop().cursor; }
void MoveCursor(Point position) { Desktop().cursor = position; }
void SetCursorShown(bool shown) { Desktop().cursorShown = shown; }
void ConfineCursor(std::optional<Rect> area) { Desktop().cursorArea = area; }
void PostCursorUpdate() {}

// EnumerateDisplays must list a primary display, as the result of the search is dereferenced
// directly.
Rect PrimaryDisplay() { return std::ranges::find(EnumerateDisplays(), true, &MonitorInfo::primary)->area; }
int ColorBits() { return Desktop().colorBits; }
std::optional<Rect> TaskBar() { return Desktop().taskBar; }
void RestoreDisplayMode() {}
void SetCompositionEnabled(bool) {}
bool IsScreenSaverEnabled() { return Desktop().screenSaverEnabled; }
void SetScreenSaverEnabled(bool enabled) { Desktop().screenSaverEnabled = enabled; }

}  // namespace varur::desktop
