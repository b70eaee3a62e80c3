// The state that the files of this folder share.
#pragma once

#include <optional>
#include <string>

#include "media/base/tracked.h"

#include "media/window/window.h"
#include "media/window/window_listener.h"
#include "media/window/window_screen.h"
#include "media/window/window_style.h"

namespace varur {

// Lives as long as the process.
struct WindowSettings {
  bool windowed = false;
  int styleIndex = 0;
  int iconId = 0;
  std::optional<std::u16string> title;
  bool runWhileInactive = false;
  bool resizable = false;
  bool keepsSize = false;
  ExtendRate rate;
  bool rateChosen = false;        // by the program, rather than by the display's DPI
  std::optional<Point> position;  // for the next placement only
  bool cursorVisible = true;
  bool compositionDisabled = false;
  WindowProcHook hook = nullptr;
  bool hookHandled = false;
};

enum class Closing { kNo, kLibraryEnding, kByUser };

// Lives from InitializeMainWindow to TerminateMainWindow.
struct WindowState {
  WindowScreen& screen;
  WindowListener& listener;
  TrackedU16String className;
  bool screenSaverWasEnabled = false;
  NativeWindow dialog = nullptr;

  bool creating = true;
  bool changingMode = false;
  bool changingRate = false;
  bool placing = false;  // the library is moving the window, so size messages are only its echo
  bool active = false;
  bool minimised = false;
  bool inModalLoop = false;
  Closing closing = Closing::kNo;
  bool closePosted = false;

  Rect client;  // in desktop coordinates
  std::optional<Size> maximisedClient;
  bool justMaximised = false;
  std::optional<bool> appliedCursorVisible;

  bool pumping = false;
  TrackedVector<bool> queuedActivations{TrackedAllocator<bool>()};  // oldest first
  std::optional<int> repaintPendingSince;                           // milliseconds
};

WindowSettings& MainWindowSettings();
// Null without a window.
WindowState* MainWindowState();

// Whether the program stands still because its window is inactive or minimised.
bool IsPaused(const WindowState& window);

// Asks the window to close, once.
void PostCloseOnce(WindowState& window);

}  // namespace varur
