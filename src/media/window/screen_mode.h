// The size and depth of the game's screen, and how it is laid onto a display in full screen. The window and the
// graphics system both work from these values; media/graphics/screen.h has the calls that change them.
#pragma once

#include <optional>
#include <span>

#include "media/base/geometry.h"
#include "media/window/displays.h"

namespace varur {

inline constexpr Size kDefaultScreenSize{640, 480};
inline constexpr Size kEmulatedScreenSize{320, 240};  // shown at kDefaultScreenSize
inline constexpr int kDefaultScreenColorBits = 16;

enum class FullScreenResolution {
  kBorderless = 0,     // an ordinary window over the desktop, the screen scaled into it
  kDesktop = 1,        // the desktop's mode if the screen fits into it, else as kLargest
  kWholeMultiple = 2,  // the smallest multiple of the screen size; stays in effect only when no scaling is needed
  kLargest = 3,        // the display's largest mode, the screen scaled into it
};

enum class ScalingFilter { kLinear = 0, kNearest = 1 };

struct ScreenMode {
  Size size = kDefaultScreenSize;
  int colorBits = kDefaultScreenColorBits;
  int refreshRate = 0;  // 0 is any
  bool emulate320x240 = false;
  FullScreenResolution requestedResolution = FullScreenResolution::kBorderless;
  FullScreenResolution resolution = FullScreenResolution::kBorderless;  // what the request came to on this display
  ScalingFilter scalingFilter = ScalingFilter::kLinear;
  DisplayModeEntry displayMode;  // from ChooseFullScreenMode
  // The monitor that a device took in exclusive full screen, kept from its set-up, so that the mouse stays mapped by
  // where the picture is even if another display is selected later. Empty while no device holds one.
  std::optional<Rect> fullScreenDisplayArea;
  bool waitForVBlank = true;
};

// Lives as long as the process, because the program fills it in before the library starts.
ScreenMode& CurrentScreenMode();

inline Size GetScreenSizeOrDefault() { return CurrentScreenMode().size; }
inline int GetScreenColorBitDepth() { return CurrentScreenMode().colorBits; }
inline FullScreenResolution QueryFullScreenResolutionMode() { return CurrentScreenMode().resolution; }

// Settles `displayMode` and `resolution` for the display in use, or for the one given.
DisplayModeEntry ChooseFullScreenMode();
void ChooseFullScreenMode(ScreenMode& screen, const MonitorInfo& display);

// The largest centred rectangle of the screen's shape.
Rect FitScreenIntoDisplay(Size screen, Size display);

// Where the screen appears on the display in full screen.
Rect GetFullScreenScalingRect();

// The desktop position of the display's top-left corner in full screen: of the monitor that a device took in exclusive
// full screen, else of the display in use.
Point FullScreenDisplayOrigin();

// Display positions are taken in desktop coordinates and given relative to the display.
Point ScreenPosToDisplayPos(Point position);
Point DisplayPosToScreenPos(Point position);

}  // namespace varur
