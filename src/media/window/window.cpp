/*
 * Keeps the main window's settings and carries changes over to the window if there is one. The
 * settings sit in one object that needs no window, so a title, icon or position can be stored
 * early and is applied at once only when MainWindowState gives a state. Changes of style, size and
 * rate go through ApplyWindowStyle, the other direct ones through the desktop functions. Flags in
 * the state are raised around a change of mode or rate, so that code reached meanwhile can tell
 * its cause.
 */
#include "media/window/window.h"

#include <utility>

#include "media/base/log.h"
#include "media/text/convert.h"
#include "media/window/desktop.h"
#include "media/window/screen_mode.h"
#include "media/window/window_geometry.h"
#include "media/window/window_placement.h"
#include "media/window/window_state.h"

namespace varur {
namespace {

// The title may name the window class, and Windows allows a class name no more than this.
constexpr std::size_t kMaxTitleUnits = 255;

// Exclusive full screen is left alone; a setting stored meanwhile can take effect when the style
// is next applied, as on a switch of mode.
void RestyleOrdinaryWindow() {
  if (!IsExclusiveFullScreen()) ApplyWindowStyle(true);
}

}  // namespace

WindowSettings& MainWindowSettings() {
  // Built on first use, so settings can be made at any time, even during static initialisation.
  static WindowSettings settings;
  return settings;
}

bool IsExclusiveFullScreen() {
  return !IsWindowMode() && QueryFullScreenResolutionMode() != FullScreenResolution::kBorderless;
}

int SetWindowedMode(bool windowed) {
  AddLogTextU16(u"SetWindowedMode実行 \n");
  if (windowed == IsWindowMode()) return 0;
  // Stored before the restyle, which works from the current mode.
  SetWindowModeSetting(windowed);

  WindowState* window = MainWindowState();
  if (!window) return 0;
  window->changingMode = true;
  ApplyWindowStyle(true);
  // The result is kept until the flag is lowered, so a failed change does not leave the flag up.
  const int result = window->screen.ApplyModeChange();
  window->changingMode = false;
  return result;
}

void SetWindowModeSetting(bool windowed) {
  MainWindowSettings().windowed = windowed;
  AddLogTextU16(windowed ? u"ウインドウモードフラグが立てられました\n" : u"ウインドウモードフラグが倒されました\n");
}

bool IsWindowMode() { return MainWindowSettings().windowed; }

int SetWindowStyleIndex(int index) {
  if (index < 0 || index >= kWindowStyleCount) return -1;
  MainWindowSettings().styleIndex = index;
  RestyleOrdinaryWindow();
  if (MainWindowState()) desktop::RedrawFrame();
  return 0;
}

void SetWindowResizable(bool resizable, bool scaleToFit) {
  WindowSettings& settings = MainWindowSettings();
  // `keepsSize` is the reverse of `scaleToFit`, so the two being unequal means that nothing
  // changes there.
  if (resizable == settings.resizable && scaleToFit != settings.keepsSize) return;
  settings.resizable = resizable;
  settings.keepsSize = !scaleToFit;
  RestyleOrdinaryWindow();
}

void SetWindowExtendRate(double x, double y) {
  const auto positiveOr = [](double value, double otherwise) { return value > 0 ? value : otherwise; };
  // 2 and -1 give 2 by 2, 0 and 1.5 give 1 by 1.5, and two values of 0 give 1 by 1.
  const ExtendRate rate{positiveOr(x, 1.0), positiveOr(y, positiveOr(x, 1.0))};

  WindowSettings& settings = MainWindowSettings();
  if (rate == settings.rate) return;
  settings.rateChosen = true;
  settings.rate = rate;
  WindowState* window = MainWindowState();
  if (window) window->changingRate = true;
  RestyleOrdinaryWindow();
  if (window) window->changingRate = false;
}

ExtendRate GetWindowExtendRate() {
  if (IsExclusiveFullScreen()) return {};
  const WindowSettings& settings = MainWindowSettings();
  const WindowState* window = MainWindowState();
  // A maximised window that scales its picture has its rate worked out from the client area; one
  // that only crops keeps the stored rate.
  if (window && window->maximisedClient && !settings.keepsSize)
    return FittingRate(WindowedScreenSize(), *window->maximisedClient);
  return settings.rate;
}

void SetWindowScreenPosition(int x, int y) {
  MainWindowSettings().position = Point{x, y};
  if (WindowState* window = MainWindowState()) HandleWindowSize(*window);
}

Point GetWindowScreenPosition() { return MainWindowState() ? desktop::OuterRect().Origin() : Point{}; }

void SetWindowTitle(std::string_view title) {
  // Counted in UTF-16 units: a title of 300 is cut to its first 255. The window is given the
  // stored, shortened text.
  const std::u16string& stored = MainWindowSettings().title.emplace(ToUtf16(title).substr(0, kMaxTitleUnits));
  if (MainWindowState()) desktop::SetTitle(stored);
}

void SetWindowIconResource(int id) {
  MainWindowSettings().iconId = id;
  if (MainWindowState()) desktop::SetIcon(id);
}

void SetRunWhileInactive(bool run) { MainWindowSettings().runWhileInactive = run; }
bool GetRunWhileInactive() { return MainWindowSettings().runWhileInactive; }

void SetUserWindowProcHook(WindowProcHook hook) { MainWindowSettings().hook = hook; }
// Counts only when called from within the hook, since the window procedure clears the flag before
// each call.
void SetHookHandledFlag(bool handled) { MainWindowSettings().hookHandled = handled; }

void SetDialogWindow(NativeWindow dialog) {
  // Without a main window the dialog is not remembered.
  if (WindowState* window = MainWindowState()) window->dialog = dialog;
}

void SetDesktopCompositionEnabled(bool enabled) {
  const bool wasDisabled = std::exchange(MainWindowSettings().compositionDisabled, !enabled);
  // The old value is a "disabled" flag, so being equal to `enabled` means a real change: disabled
  // before and enabled now, or the reverse. Repeating a setting makes no call.
  if (wasDisabled == enabled) desktop::SetCompositionEnabled(enabled);
}

void ForceForegroundWindow(bool topmost) {
  if (!MainWindowState()) return;
  desktop::SeizeForeground();
  // With `topmost` false the window's present topmost state is left as it is.
  if (topmost) desktop::SetTopmost(true);
}

NativeWindow GetMainWindow() { return desktop::Window(); }

bool IsWindowActive() { return MainWindowState() && MainWindowState()->active; }
bool IsWindowCloseRequested() { return MainWindowState() && MainWindowState()->closing == Closing::kByUser; }
bool IsWindowClosingForDisplayChange() { return MainWindowState() && MainWindowState()->closePosted; }
bool IsWindowModeChanging() { return MainWindowState() && MainWindowState()->changingMode; }
bool TakeJustMaximised() { return MainWindowState() && std::exchange(MainWindowState()->justMaximised, false); }

}  // namespace varur
