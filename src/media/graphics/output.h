// What graphics need of the platform when no device shows the screen: a copy into the window, the display's mode, and
// a timer.
#pragma once

#include "media/base/geometry.h"
#include "media/raster/mem_img.h"
#include "media/window/displays.h"

namespace varur::output {

// Both work in the client area of the output window. The image is stretched to fill `target`.
void ShowImage(const MemImg& image, const Rect& target);
void PaintBlack(Size area);

// On `display`, or the primary one for null. A `temporary` mode ends with the process. A refresh rate of 0 leaves that
// to the system.
bool ChangeDisplayMode(const MonitorInfo* display, const DisplayModeEntry& mode, bool temporary);
void RestoreDesktopMode();

// Calls `tick` once, from the message pump. Setting the timer again replaces the earlier call.
void SetRefreshTimer(int milliseconds, void (*tick)());

}  // namespace varur::output
