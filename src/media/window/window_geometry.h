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
