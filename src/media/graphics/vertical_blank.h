// Waits for the display's vertical blank where no device does: in software drawing, and for a Direct3D 9 window that
// presents nothing. Implemented with DirectDraw.
#pragma once

namespace varur {

// Replaces the DirectDraw object. While there is none, waits return at once.
int SetupVerticalBlankWaits();
void ReleaseVerticalBlankWaits();
bool HasVerticalBlankWaits();

// Learns the refresh period, so that later waits can sleep through most of it.
void MeasureRefreshPeriod();
void WaitForNextVerticalBlank();

}  // namespace varur
