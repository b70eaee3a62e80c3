// The start and end of the main window.
#pragma once

#include "media/window/window_listener.h"
#include "media/window/window_screen.h"

namespace varur {

// Opens and shows the window. Both arguments must outlive it. When another instance already has one, or creation
// fails, it requests quitting, leaves nothing behind and returns -1.
int InitializeMainWindow(WindowScreen& screen, WindowListener& listener);

// Announces the library's end, so that the pump no longer waits for an inactive window.
void BeginClosingMainWindow();

void TerminateMainWindow();

}  // namespace varur
