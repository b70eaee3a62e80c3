// Showing and hiding the mouse cursor, which is hidden only while it is over the picture.
#pragma once

#include "media/window/window_state.h"

namespace varur {

void ReapplyCursorSetting(WindowState& window);

// After the mouse has moved.
void UpdateCursor(const WindowState& window);

}  // namespace varur
