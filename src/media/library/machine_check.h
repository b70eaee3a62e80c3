// What start-up finds out about the machine before it opens the window.
#pragma once

namespace varur {

// For exclusive full screen: moves the default 16-bit screen to 32 bits where the display has no 16-bit mode for it.
void FitScreenModeToDisplay(bool hardwareDrawing);

// False, with a log line, where 24-bit colour would have to be drawn.
bool CheckColorDepth();

void LogSystemInformation();
void LogPhysicalMemory();

}  // namespace varur
