// Draws a text field in the default font and, in the active one, the cursor and what the IME is composing.
#pragma once

#include "media/font/draw_text.h"

namespace varur {

// The text wraps at the clip rectangle's right edge, and scrolls to keep the cursor inside it. -1 for an invalid or
// finished field and for an empty clip rectangle.
int DrawKeyInputHandle(Point at, int handle, bool showCandidates = true);
int DrawKeyInputHandleScaled(Point at, TextScale scale, int handle, bool showCandidates = true);

}  // namespace varur
