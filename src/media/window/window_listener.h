// What the window reports to the modules above it.
#pragma once

#include <cstdint>
#include <span>

#include "media/base/geometry.h"
#include "media/window/window.h"

namespace varur {

// The values are the buttons' bits in GetMouseButtonBits.
enum class MouseButton { kLeft = 1, kRight = 2, kMiddle = 4 };

enum class WheelAxis { kVertical, kHorizontal };

// The keys that edit text without typing any.
enum class EditingKey { kDelete, kLeft, kRight, kUp, kDown, kHome, kEnd, kPageUp, kPageDown };

struct TouchPoint {
  unsigned device = 0;
  unsigned id = 0;
  Point position;  // on the drawing screen
  std::int64_t microseconds = 0;
};

class WindowListener {
 public:
  virtual ~WindowListener() = default;

  // Once in every pump pass, after its messages.
  virtual void OnPumpPass() {}
  // Over and over while the pump waits for an inactive window.
  virtual void OnIdle() {}

  virtual void OnActivationChanged(bool /*active*/) {}
  // Sounds and movies stand still while the program does.
  virtual void PauseMedia() {}
  virtual void ResumeMedia() {}
  virtual void OnDisplayDepthChanged() {}
  virtual void OnMciNotification() {}

  virtual void OnDevicesChanged() {}
  virtual void OnMouseButton(MouseButton /*button*/, bool /*down*/, Point /*position*/) {}
  // 120 units to a notch.
  virtual void OnWheel(WheelAxis /*axis*/, int /*units*/) {}
  // Every finger that is on the screen.
  virtual void OnTouch(std::span<const TouchPoint> /*points*/) {}

  virtual void OnEditingKey(EditingKey /*key*/) {}
  virtual void OnCharacter(char16_t /*unit*/) {}
  virtual std::intptr_t OnImeMessage(const WindowMessage& /*message*/) { return 0; }
};

}  // namespace varur
