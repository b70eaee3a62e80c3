// Keeps Windows from stretching our pixels on high-density displays.
#pragma once

namespace varur {

// Call it before the first question about a window or a display. Later calls do nothing.
void DeclareDpiAwareness();

}  // namespace varur
