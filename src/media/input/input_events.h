// How the pump and the window's messages reach device input. All of it is ignored while input is stopped.
#pragma once

#include <span>

#include "media/window/window_listener.h"

namespace varur {

void UpdateKeyboardState();
void UpdatePadVibrationTimers();

// After the window has become active or inactive.
void ReacquireDevices();

void StockMouseClickLog(MouseButton button, bool down, Point position);
void StockMouseWheel(WheelAxis axis, int units);
void AddTouchInputLog(std::span<const TouchPoint> points);

}  // namespace varur
