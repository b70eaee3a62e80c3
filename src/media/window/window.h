// The main window: its settings, which may be made before start-up and outlive it, and its state. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "media/base/geometry.h"

namespace varur {

// An HWND; see win/hwnd.h.
using NativeWindow = void*;

struct WindowMessage {
  NativeWindow window = nullptr;
  unsigned id = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

// How much larger than the screen its picture in the window is.
struct ExtendRate {
  double x = 1.0;
  double y = 1.0;

  friend constexpr bool operator==(ExtendRate, ExtendRate) = default;
};

// Switching a running library re-creates the screen, and gives -1 when that fails.
int SetWindowedMode(bool windowed);
// Only stores the mode.
void SetWindowModeSetting(bool windowed);
bool IsWindowMode();
// Full screen with a display mode of its own. Otherwise the window is an ordinary one, if perhaps borderless.
bool IsExclusiveFullScreen();

// Chooses a row of the table in window_style.cpp, 0 to 11; -1 for any other index.
int SetWindowStyleIndex(int index);
// With `scaleToFit` the picture follows the dragged frame; without, the frame only crops it.
void SetWindowResizable(bool resizable, bool scaleToFit);

// A `y` of 0 or less means the same as `x`. Until a rate is set, the display's DPI decides it.
void SetWindowExtendRate(double x, double y = -1.0);
// 1 in exclusive full screen; while maximised, the largest rate that fits.
ExtendRate GetWindowExtendRate();

// The outer top-left corner on the desktop.
void SetWindowScreenPosition(int x, int y);
Point GetWindowScreenPosition();

// A title set before start-up also names the window class, by which a second instance finds the first.
void SetWindowTitle(std::string_view title);
// 0 is the system's application icon.
void SetWindowIconResource(int id);

void SetRunWhileInactive(bool run);
bool GetRunWhileInactive();

// The hook sees every message first. Its result is final only if it calls SetHookHandledFlag(true).
using WindowProcHook = std::intptr_t (*)(const WindowMessage&);
void SetUserWindowProcHook(WindowProcHook hook);
void SetHookHandledFlag(bool handled);

// The modeless dialog whose messages the pump passes to the dialog manager, or null.
void SetDialogWindow(NativeWindow dialog);

void SetMouseCursorVisible(bool visible);
bool GetMouseCursorVisible();
// Keeps the cursor within the client area, from its corner the size of the screen at the extend rate. The system may
// lift this, so ask again each frame.
void SetMouseCursorConfined(bool confined);

void SetDesktopCompositionEnabled(bool enabled);

// Null without a window.
NativeWindow GetMainWindow();
inline NativeWindow GetOutputWindow() { return GetMainWindow(); }

bool IsWindowActive();
bool IsWindowCloseRequested();
// True once the library itself has asked the window to close: after a display change it cannot follow, or at its end.
bool IsWindowClosingForDisplayChange();
// True while SetWindowedMode re-creates the screen.
bool IsWindowModeChanging();

// What a present needs to place its picture.
struct WindowLayout {
  Rect client;   // in desktop coordinates
  Rect picture;  // where the screen appears within the client area; the mouse is mapped by this
  std::optional<Size> maximisedClient;
  bool minimised = false;
  bool resizable = false;
  bool keepsSize = false;
};
WindowLayout GetWindowLayout();
// True once each time the window has been maximised.
bool TakeJustMaximised();

// Gives the window the style and size of the current mode. Needed after the screen's size has changed.
void ApplyWindowStyle(bool centre);
void ForceForegroundWindow(bool topmost);

// Between desktop coordinates and pixels of the drawing screen.
Point MapScreenToDrawPoint(Point onDesktop);
Point MapDrawToScreenPoint(Point onScreen);

}  // namespace varur
