// Keyboard, mouse, touch and game pads. Main thread only.
//
// Keyboard and pad queries wait while the window is inactive, unless the program runs while inactive. Without a
// window they find nothing pressed and nothing connected.
#pragma once

#include <cstdint>
#include <optional>

#include "media/base/geometry.h"
#include "media/input/key_code.h"
#include "media/input/pad_state.h"
#include "media/window/window_listener.h"

namespace varur {

// Before start-up. Without DirectInput the system's keyboard state and joystick interface serve.
void SetUseDirectInput(bool use);

// Start-up does this, and so does the first query after a stop. -1 without a window.
int StartInputDevices();
void StopInputDevices();

bool IsKeyPressed(int keyCode);
KeyStates GetAllKeyStates();

// Bit 0 left, 1 right, 2 middle, then the side buttons.
unsigned GetMouseButtonBits();
// In pixels of the drawing screen; it may lie outside.
Point GetMouseCursorPosition();
void SetMouseCursorPosition(int x, int y);
// Whole notches since they were last cleared; away from the user is positive.
int GetMouseWheelDelta(bool clear = true);

int GetTouchPointCount();
std::optional<TouchPoint> GetTouchPoint(int index);

// Pads are numbered from 1 to 16, XInput controllers first.
inline constexpr int kPad1 = 1;
// Added to a pad number, lets keys stand in for the pad in GetPadButtonBits.
inline constexpr int kPadWithKeyboard = 0x1000;

std::uint32_t GetPadButtonBits(int pad);
// Nothing for a pad that is not connected.
std::optional<PadRawState> GetPadRawState(int pad);
// Nothing unless it is an XInput controller.
std::optional<PadXInputState> GetPadXInputState(int pad);
bool IsXInputPad(int pad);
// The part of an axis' travel, 0 to 1, that counts as centred. 0.35 unless set; a pad connected later, or again,
// takes what was set for its number.
void SetPadDeadZone(int pad, double deadZone);
// Motor 0 or 1; a negative one means both.
void StopPadVibration(int pad, int motor);

// Looks for pads anew. -1 when input is not started or they cannot be listed.
int SetupPads();
int ReleasePads();

}  // namespace varur
