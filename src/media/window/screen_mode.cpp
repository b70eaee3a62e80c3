/*
 * Chooses the display mode for full screen and converts positions between the game's screen and
 * the display. ChooseFullScreenMode turns the requested resolution into a mode and the resolution
 * that actually took effect, both stored in the ScreenMode. GetFullScreenScalingRect derives the
 * picture's place from these, and the two position functions map through that rectangle, so a mode
 * must be chosen before they are used for full screen.
 */
#include "media/window/screen_mode.h"

#include <cstdint>
#include <optional>
#include <tuple>

namespace varur {
namespace {

using enum FullScreenResolution;

// The first of the modes that rank highest. Those without a rank are out of the running.
std::optional<DisplayModeEntry> BestMode(std::span<const DisplayModeEntry> modes, auto rankOf) {
  std::optional<DisplayModeEntry> best;
  for (const DisplayModeEntry& mode : modes) {
    if (rankOf(mode) && (!best || rankOf(mode) > rankOf(*best))) best = mode;
  }
  return best;
}

bool HasDepthAndRateOf(const DisplayModeEntry& mode, const ScreenMode& screen) {
  return mode.colorBits == screen.colorBits && (screen.refreshRate == 0 || mode.refreshRate == screen.refreshRate);
}

// Ranks by matching depth and rate, then by depth alone, then by the smaller factor. For a 640x480
// screen, 1280x960 qualifies with factor 2, but 1280x1024 does not, as 480 * 2 is 960. A narrower
// mode has factor 0 and is left out.
std::optional<DisplayModeEntry> SmallestWholeMultiple(const ScreenMode& screen, const MonitorInfo& display) {
  return BestMode(display.modes, [&](const DisplayModeEntry& mode) -> std::optional<std::tuple<bool, bool, int>> {
    const int factor = mode.size.width / screen.size.width;
    if (factor == 0 || mode.size != Size{screen.size.width * factor, screen.size.height * factor}) return std::nullopt;
    return std::tuple(HasDepthAndRateOf(mode, screen), mode.colorBits == screen.colorBits, -factor);
  });
}

// Area decides, and the colour depth only breaks ties. A display without modes yields
// kNoDisplayMode.
DisplayModeEntry LargestMode(const ScreenMode& screen, const MonitorInfo& display) {
  const auto rank = [&](const DisplayModeEntry& mode) {
    return std::optional(std::tuple(mode.size.width * mode.size.height, mode.colorBits == screen.colorBits));
  };
  return BestMode(display.modes, rank).value_or(kNoDisplayMode);
}

// Multiplies in 64 bits before dividing, to keep the product from overflowing and the fraction
// from being lost early. The result is cut towards zero: 101 * 480 / 640 gives 75. A denominator
// of 0 gives 0.
int Rescale(int value, int numerator, int denominator) {
  return denominator > 0 ? static_cast<int>(std::int64_t{value} * numerator / denominator) : 0;
}

}  // namespace

ScreenMode& CurrentScreenMode() {
  static ScreenMode mode;
  return mode;
}

DisplayModeEntry ChooseFullScreenMode() {
  ScreenMode& screen = CurrentScreenMode();
  if (const MonitorInfo* const display = GetDisplayInUse()) ChooseFullScreenMode(screen, *display);
  return screen.displayMode;
}

void ChooseFullScreenMode(ScreenMode& screen, const MonitorInfo& display) {
  // Starts from the request each time, so that a fallback made for one display does not carry over
  // to the next.
  screen.resolution = screen.requestedResolution;
  if (screen.resolution == kWholeMultiple) {
    if (const auto mode = SmallestWholeMultiple(screen, display)) {
      screen.displayMode = *mode;
      // The chosen mode is kept and only the resolution changes, which makes
      // GetFullScreenScalingRect scale into that mode's size. A 640x480 screen on a 1280x960 mode
      // ends up this way.
      if (mode->size != screen.size || !HasDepthAndRateOf(*mode, screen)) screen.resolution = kLargest;
      return;
    }
    screen.resolution = kDesktop;
  }
  const bool fitsDesktop = Rect::At({}, display.desktop.size).Contains(Rect::At({}, screen.size));
  if (screen.resolution == kDesktop && !fitsDesktop) screen.resolution = kLargest;
  screen.displayMode = screen.resolution == kLargest ? LargestMode(screen, display) : display.desktop;
}

// Tries the full height first, then the full width if that is too wide. 640x480 on 1920x1080
// becomes 1440x1080 at 240, 0; on 1280x1024 the width would be 1365, so it becomes 1280x960 at 0,
// 32.
Rect FitScreenIntoDisplay(Size screen, Size display) {
  Size scaled{Rescale(display.height, screen.width, screen.height), display.height};
  if (scaled.width >= display.width) scaled = {display.width, Rescale(display.width, screen.height, screen.width)};
  return Rect::At({(display.width - scaled.width) / 2, (display.height - scaled.height) / 2}, scaled);
}

Rect GetFullScreenScalingRect() {
  const ScreenMode& screen = CurrentScreenMode();
  const MonitorInfo* const display = GetDisplayInUse();
  if (screen.resolution == kWholeMultiple || !display) return Rect::At({}, screen.size);
  return FitScreenIntoDisplay(screen.size,
                              screen.resolution == kLargest ? screen.displayMode.size : display->desktop.size);
}

Point FullScreenDisplayOrigin() {
  if (const std::optional<Rect>& stored = CurrentScreenMode().fullScreenDisplayArea) return stored->Origin();
  const MonitorInfo* const display = GetDisplayInUse();
  return display ? display->area.Origin() : Point{};
}

Point ScreenPosToDisplayPos(Point position) {
  const Size screen = GetScreenSizeOrDefault();
  const Rect shown = GetFullScreenScalingRect();
  return {Rescale(position.x, shown.Width(), screen.width) + shown.left,
          Rescale(position.y, shown.Height(), screen.height) + shown.top};
}

Point DisplayPosToScreenPos(Point position) {
  const Size screen = GetScreenSizeOrDefault();
  const Rect shown = GetFullScreenScalingRect();
  const Point origin = FullScreenDisplayOrigin();
  // With that 1440x1080 picture on a display whose origin is 1920, 0, the desktop point 2880, 540
  // maps to 320, 240. Points in the bars beside the picture are not clamped and fall outside the
  // screen.
  return {Rescale(position.x - origin.x - shown.left, screen.width, shown.Width()),
          Rescale(position.y - origin.y - shown.top, screen.height, shown.Height())};
}

}  // namespace varur
