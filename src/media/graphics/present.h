// Gets the finished screen to the display, by the back end or, in software drawing, by copying it into the window.
#pragma once

namespace varur {

// Vertical-blank waits, and in full screen the display's mode. Closing gives the desktop its own mode back.
int OpenSoftwareOutput();
void CloseSoftwareOutput();

int PresentScreen();

// Presents again and again for as long as the front screen is the draw target.
void StartFrontScreenRefresh();

}  // namespace varur
