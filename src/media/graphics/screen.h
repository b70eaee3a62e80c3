// Chooses how the screen is drawn and how large it is, and shows it. The queries are in media/window/screen_mode.h
// and displays.h.
#pragma once

#include "media/base/geometry.h"
#include "media/window/screen_mode.h"

namespace varur {

// Choices made before the library starts. Afterwards they change nothing and return -1.

enum class Direct3DVersion {
  kNone = 0,  // software drawing
  k9 = 1,
  k9Ex = 2,
  k11 = 3,  // with 9 to fall back on
};
int SetDirect3DVersionChoice(Direct3DVersion version);
int SetHardwareDrawFlag(bool allowed);
int SetAllowDirect3D11(bool allowed);
int SetVSyncWaitOnFlip(bool wait);
int SetScreenEmulation320x240(bool emulate);

inline bool GetVSyncWaitOnFlip() { return CurrentScreenMode().waitForVBlank; }
bool IsDirect3D9ExAllowed();

// Before start-up: whether it will be tried.
bool IsHardwareDrawingActive();

// Times 100; 0 without a device.
int GetShaderModelLevel();

// Before start-up this only stores the mode. Afterwards it restarts the graphics system, which deletes every graph,
// font, mask, shader, light and model. Returns 0, -1 when refused or failed, and -2 after falling back to 640 x 480.
int ChangeScreenGraphMode(Size size, int colorBits, int refreshRate = 0);

// The same restart in the current mode, for a switch between window and full screen.
int ReapplyScreenMode();

void SelectFullScreenResolutionMode(FullScreenResolution resolution);
void SetFullScreenScalingFilter(ScalingFilter filter);

// Shows the back screen. -1 before start-up and once the program is to end.
int FlipScreen();

// Shows the last picture again.
int RefreshScreen();

// Whether menus and dialogs may appear over a Direct3D 9 full screen.
void SetGdiDrawFlag(bool allowed);
bool GetGdiDrawFlag();

}  // namespace varur
