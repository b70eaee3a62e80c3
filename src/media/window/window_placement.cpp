/*
 * Works out where the window, its client area and its picture lie, and moves the window there.
 * Sizes start from the screen size times the extend rate, gain the frame, and are then placed at a
 * position that was asked for, a centred one or the current corner. Moving the window causes size
 * messages that lead back to HandleWindowSize, so the placing flag marks the library's own moves.
 * The recorded client rectangle is the base for mapping points between desktop and drawing screen.
 */
#include "media/window/window_placement.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "media/base/log.h"
#include "media/base/numeric.h"
#include "media/window/cursor.h"
#include "media/window/desktop.h"
#include "media/window/screen_mode.h"
#include "media/window/window_geometry.h"

namespace varur {
namespace {

constexpr double kStandardDpi = 96.0;
constexpr double kRateTolerance = 1e-7;

Size WithFrame(Size client, const Rect& frame) {
  return {client.width + frame.Width(), client.height + frame.Height()};
}

Size WindowedClientSize() { return Extend(WindowedScreenSize(), MainWindowSettings().rate); }

// In exclusive full screen the chosen mode gives the size, and the display gives just the corner.
Rect FullScreenRect() {
  const Size mode = ChooseFullScreenMode().size;
  return IsExclusiveFullScreen() ? Rect::At(DisplayArea().Origin(), mode) : DisplayArea();
}

// Only a maximised window whose picture neither the user nor the program sizes has margins; the doubled
// 320 x 240 picture keeps to the corner even then.
Rect PictureRect(const WindowState& window) {
  const Size size = Extend(WindowedScreenSize(), GetWindowExtendRate());
  const WindowSettings& settings = MainWindowSettings();
  if (!window.maximisedClient || settings.resizable || settings.keepsSize || CurrentScreenMode().emulate320x240)
    return Rect::At({}, size);
  return CentredIn(Rect::At({}, *window.maximisedClient), size);
}

// Client pixels to a screen pixel.
ExtendRate PixelScale() {
  const ExtendRate rate = GetWindowExtendRate();
  const int doubling = CurrentScreenMode().emulate320x240 ? 2 : 1;
  return {rate.x * doubling, rate.y * doubling};
}

// Of a window too large for the display, the picture's top left stays in view.
Point KeptOnDisplay(Point corner, const Rect& frame) {
  // The frame's left and top are negative, being measured from the client's corner. With a display
  // at (0, 0) and a frame from (-8, -31), a corner of (-100, -50) becomes (-8, -31), which puts
  // the client at (0, 0).
  const Rect display = DisplayArea();
  return {std::max(corner.x, display.left + frame.left), std::max(corner.y, display.top + frame.top)};
}

Point WindowedCorner(Size outer, const Rect& frame, bool centre) {
  // A position that was asked for is taken as it is, even off the display.
  if (const auto position = MainWindowSettings().position) return *position;

  const Point corner = centre ? CentredIn(AreaBesideTaskBar(DisplayArea(), desktop::TaskBar()), outer).Origin()
                              : desktop::OuterRect().Origin();
  return KeptOnDisplay(corner, frame);
}

// The rate of 1, or the one that the display's DPI gives.
bool RateSuitsDisplay(ExtendRate rate) {
  const auto near = [](double value, double to) { return std::abs(value - to) <= kRateTolerance; };
  if (near(rate.x, 1.0) && near(rate.y, 1.0)) return true;
  const MonitorInfo* display = GetDisplayInUse();
  // At 96 DPI the fitting rate is 1, which the test above has already covered. At 144 DPI it would
  // be 1.5.
  if (!display || display->dpi.x <= 0 || display->dpi.y <= 0 || display->dpi == Point{96, 96}) return false;
  return near(rate.x, display->dpi.x / kStandardDpi) && near(rate.y, display->dpi.y / kStandardDpi);
}

void ApplyWindowedStyle(WindowState& window, bool centre) {
  AddLogTextU16(u"ウインドウスタイルをウインドウモード用に変更します... ");
  const WindowStyle style = CurrentWindowStyle();
  // During a mode change the present client still has the size of the old mode, so it cannot be
  // kept.
  const bool keepsSize = MainWindowSettings().keepsSize && !window.changingMode;
  const Size client = keepsSize ? desktop::ClientRect().Extent() : WindowedClientSize();
  const Rect frame = desktop::FrameOf(style);
  // A new style alone keeps the window's outer size; the size handling then gives the client area its size again,
  // keeping the corner.
  const bool keepsOuter = RateSuitsDisplay(MainWindowSettings().rate) && !window.changingRate && !window.changingMode;
  // The outer size must be read before the style changes below.
  const Size outer = keepsOuter ? desktop::OuterRect().Extent() : WithFrame(client, frame);

  desktop::SetStyle(style);
  // A window that stays maximised is not placed, as that would take it out of its maximised size.
  if (!style.Has(WindowStyle::kMaximised) || !window.maximisedClient) {
    window.maximisedClient.reset();
    desktop::Place(Rect::At(WindowedCorner(outer, frame, centre), outer), desktop::Stacking::kTop);
    // The flag is lowered so that the size handling does more than record. If a 640-wide client
    // had a 16-wide frame and the new one takes 20, the kept outer width of 656 leaves 636, and
    // the handling widens it to 660.
    if (keepsOuter) {
      window.placing = false;
      HandleWindowSize(window);
      window.placing = true;
    }
  }
  if (style.Has(WindowStyle::kMaximised) && !window.maximisedClient) desktop::Show(true);
  RecordClientRect(window);
  ReapplyCursorSetting(window);
}

void ApplyFullScreenStyle(WindowState& window) {
  AddLogTextU16(u"ウインドウスタイルをフルスクリーンモード用に変更します... ");
  window.maximisedClient.reset();
  desktop::SetStyle(kFullScreenStyle);
  desktop::Show(false);
  desktop::Place(FullScreenRect(), desktop::Stacking::kTopmost);
  RecordClientRect(window);
  SetMouseCursorVisible(false);
}

}  // namespace

void AdoptDisplayDpi() {
  const MonitorInfo* display = GetDisplayInUse();
  WindowSettings& settings = MainWindowSettings();
  // A display at 144 DPI gives a rate of 1.5. Without a usable DPI the rate stays as it was.
  if (settings.rateChosen || !display || display->dpi.x <= 0 || display->dpi.y <= 0) return;
  settings.rate = {display->dpi.x / kStandardDpi, display->dpi.y / kStandardDpi};
}

WindowStyle CurrentWindowStyle() {
  const WindowSettings& settings = MainWindowSettings();
  return settings.windowed ? WindowedStyle(settings.styleIndex, settings.resizable) : kFullScreenStyle;
}

Rect InitialOuterRect() {
  if (!IsWindowMode()) return FullScreenRect();

  const Rect frame = desktop::FrameOf(CurrentWindowStyle());
  const Size outer = WithFrame(WindowedClientSize(), frame);
  if (const auto position = MainWindowSettings().position) return Rect::At(*position, outer);

  // A new window puts its client area, not its frame, where a window of its size would be centred on the whole
  // display, so it stands the frame's width left of and above the centre.
  const Rect display = DisplayArea();
  const Point client{display.left + (display.Width() - outer.width) / 2,
                     display.top + (display.Height() - outer.height) / 2};
  // On a 1920 x 1080 display at (0, 0), an outer size of 656 x 519 gives (632, 280). A frame from
  // (-8, -31) moves the window to (624, 249).
  return Rect::At(KeptOnDisplay({client.x + frame.left, client.y + frame.top}, frame), outer);
}

Size WindowedScreenSize() { return CurrentScreenMode().emulate320x240 ? kDefaultScreenSize : GetScreenSizeOrDefault(); }

Rect DisplayArea() {
  const MonitorInfo* display = GetDisplayInUse();
  return display ? display->area : desktop::PrimaryDisplay();
}

// In exclusive full screen the rectangle is derived from the display and the resolution mode, not
// asked of the window.
void RecordClientRect(WindowState& window) {
  if (!IsExclusiveFullScreen()) {
    window.client = desktop::ClientRect();
  } else if (QueryFullScreenResolutionMode() == FullScreenResolution::kDesktop) {
    window.client = DisplayArea();
  } else {
    window.client = Rect::At(DisplayArea().Origin(), GetScreenSizeOrDefault());
  }
}

void HandleWindowSize(WindowState& window) {
  // A minimised window returns before recording, so the client rectangle from before stays in
  // place.
  if (IsExclusiveFullScreen() || window.minimised) return;
  RecordClientRect(window);
  // Placing the window below brings a size message back here. This return keeps it from starting
  // another placement.
  if (window.creating || window.placing) return;

  WindowSettings& settings = MainWindowSettings();
  // The position is used up here, but one that arrives while creating or placing is still there
  // afterwards, as those return above.
  const std::optional<Point> position = std::exchange(settings.position, std::nullopt);
  if (window.maximisedClient && !position) return;

  const Size current = window.client.Extent();
  Size client = settings.windowed ? WindowedClientSize() : DisplayArea().Extent();
  // A window that keeps its size may shrink to the picture but is not enlarged to it.
  if (settings.keepsSize) client = {std::min(client.width, current.width), std::min(client.height, current.height)};
  if (client == current && !position) return;

  const Rect outer = desktop::OuterRect();
  // Adding the change in client size to the outer size leaves the frame's share as it is, without
  // having to know it.
  const Size size{outer.Width() + client.width - current.width, outer.Height() + client.height - current.height};
  window.placing = true;
  desktop::Place(Rect::At(position.value_or(outer.Origin()), size), desktop::Stacking::kUnchanged);
  window.placing = false;
  RecordClientRect(window);
}

void ApplyWindowStyle(bool centre) {
  WindowState* window = MainWindowState();
  if (!window) return;

  window->placing = true;
  if (IsWindowMode()) {
    ApplyWindowedStyle(*window, centre);
  } else {
    ApplyFullScreenStyle(*window);
  }
  window->placing = false;
  // Cleared after the placement has read it, so that it does not move the window again later.
  MainWindowSettings().position.reset();

  AddLogTextU16(u"完了\n");
  desktop::Activate();
  desktop::PostCursorUpdate();
}

WindowLayout GetWindowLayout() {
  const WindowState* window = MainWindowState();
  if (!window) return {};
  const WindowSettings& settings = MainWindowSettings();
  return {.client = window->client,
          .picture = settings.windowed ? PictureRect(*window) : GetFullScreenScalingRect(),
          .maximisedClient = window->maximisedClient,
          .minimised = window->minimised,
          .resizable = settings.resizable,
          .keepsSize = settings.keepsSize};
}

Point MapScreenToDrawPoint(Point onDesktop) {
  if (!IsWindowMode()) return DisplayPosToScreenPos(onDesktop);

  const WindowLayout layout = GetWindowLayout();
  const ExtendRate scale = PixelScale();
  // With the client at (100, 50), the picture at its corner and a scale of 1.5, the desktop point
  // (250, 200) maps to (100, 100). Points outside the picture are not clamped, so they can come
  // out negative.
  return {TruncateToInt((onDesktop.x - layout.client.left - layout.picture.left) / scale.x),
          TruncateToInt((onDesktop.y - layout.client.top - layout.picture.top) / scale.y)};
}

Point MapDrawToScreenPoint(Point onScreen) {
  if (!IsWindowMode()) {
    const Point origin = FullScreenDisplayOrigin();
    const Point onDisplay = ScreenPosToDisplayPos(onScreen);
    return {origin.x + onDisplay.x, origin.y + onDisplay.y};
  }

  const WindowLayout layout = GetWindowLayout();
  const Size offset = Extend({onScreen.x, onScreen.y}, PixelScale());
  // Unlike the opposite mapping, this one clamps: a point beyond the picture lands on its edge,
  // the right and bottom edges included.
  return {layout.client.left + layout.picture.left + std::clamp(offset.width, 0, layout.picture.Width()),
          layout.client.top + layout.picture.top + std::clamp(offset.height, 0, layout.picture.Height())};
}

}  // namespace varur
