// The arithmetic of placing and sizing the window.
#pragma once

#include <optional>

#include "media/base/geometry.h"
#include "media/window/window.h"

namespace varur {

Size Extend(Size size, ExtendRate rate);

// The largest even rate at which the screen fits into a maximised client area.
ExtendRate FittingRate(Size screen, Size client);

Rect CentredIn(const Rect& area, Size size);

// Moves each edge of `inner` that lies within `reach` pixels of the same edge of `outer` onto it.
Rect SnapEdges(Rect inner, const Rect& outer, int reach);

// Where a windowed picture is presented. A maximised window whose picture neither the user nor the program sizes has
// margins, and the rounding of the extend rate can leave a seam of a pixel between the centred picture and the
// client's edge, which the picture then covers. The doubled 320 x 240 picture keeps to the corner at its own size.
Rect PresentedPicture(const WindowLayout& layout, bool emulated320x240);

// What a task bar along one edge leaves of the display.
Rect AreaBesideTaskBar(const Rect& display, const std::optional<Rect>& taskBar);

// The values are those of WM_SIZING.
enum class SizingEdge { kLeft = 1, kRight, kTop, kTopLeft, kTopRight, kBottom, kBottomLeft, kBottomRight };

struct SizingRules {
  Size desktop;
  Size frame;  // the outer size less the client size
  Size screen;
  // Set when the picture keeps this rate and the frame only crops it.
  std::optional<ExtendRate> fixedRate;
};

struct Sizing {
  Rect outer;
  ExtendRate rate;
};

// Corrects the outer rectangle that the user is dragging out.
Sizing ConstrainSizing(const Rect& proposed, SizingEdge edge, const SizingRules& rules);

}  // namespace varur
