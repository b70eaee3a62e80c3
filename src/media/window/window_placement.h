// Where the window goes and how large it is, in either mode.
#pragma once

#include "media/base/geometry.h"
#include "media/window/window_state.h"

namespace varur {

// Takes the extend rate from the display, unless the program has chosen one.
void AdoptDisplayDpi();

// The style and outer rectangle for a new window.
WindowStyle CurrentWindowStyle();
Rect InitialOuterRect();

// The screen's size in a window at rate 1.
Size WindowedScreenSize();
Rect DisplayArea();

void RecordClientRect(WindowState& window);

// Brings the window back to the size that the screen and the extend rate give it, and to a position that was asked for.
void HandleWindowSize(WindowState& window);

}  // namespace varur
