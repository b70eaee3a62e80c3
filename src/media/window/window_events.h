// The window's answers to what the window system tells it. The window procedure only decodes messages into these.
#pragma once

#include <cstdint>
#include <optional>

#include "media/base/geometry.h"
#include "media/window/window_geometry.h"
#include "media/window/window_state.h"

namespace varur {

void OnCloseRequested(WindowState& window);
void OnDestroyed();

void OnMoved(WindowState& window);
enum class WindowShape { kNormal, kMinimised, kMaximised };
void OnResized(WindowState& window, WindowShape shape);
// Returns the outer rectangle to use in place of the proposed one.
Rect OnSizing(WindowState& window, SizingEdge edge, const Rect& proposed);

// While Windows runs a loop of its own, to move or size the window or show a menu, the program counts as inactive.
void OnModalLoopEntered(WindowState& window);
void OnModalLoopLeft(WindowState& window);

// Returns the colour (0xRRGGBB) to fill `area` of the client area with, while there is no picture to show yet.
std::optional<std::uint32_t> OnPaint(WindowState& window, const Rect& area);
// Repaints of a part of the window are gathered for a moment, since they tend to come in bursts.
void FinishPendingRepaint(WindowState& window);

void OnDisplayChanged(WindowState& window, int colorBits);

// `position` is relative to the client area.
void OnMouseButton(WindowState& window, MouseButton button, bool down, Point position);

}  // namespace varur
