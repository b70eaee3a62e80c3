// The seam to the input devices.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "media/base/tracked.h"
#include "media/input/key_code.h"
#include "media/input/pad_axes.h"
#include "media/input/pad_state.h"

namespace varur {

inline constexpr int kMaxPads = 16;
inline constexpr int kPadMotorCount = 2;
inline constexpr int kFullMotorPower = 10000;

using MotorPowers = std::array<int, kPadMotorCount>;
using MotorSet = std::array<bool, kPadMotorCount>;

struct PadReading {
  PadRawState raw;
  PadXInputState xinput;
};

class PadDevice : public TrackedObject {
 public:
  virtual ~PadDevice() = default;

  // May leave a reading alone that is still fresh.
  virtual void Refresh(PadReading& reading, DeadZone deadZone) = 0;

  virtual bool IsXInput() const { return false; }
  // For devices that take the dead zone out themselves.
  virtual void ApplyDeadZone(DeadZone /*deadZone*/) {}
  virtual bool HasMotor(int /*motor*/) const { return false; }
  // Sets the motors in `due` to their powers. One that can only set both at once sets both.
  virtual void Vibrate(MotorPowers /*powers*/, MotorSet /*due*/) {}
  // After the window has become active or inactive.
  virtual void Reacquire() {}
};

struct MouseReading {
  unsigned buttons = 0;
  // The turn since the last reading; nothing where only the window's messages tell of the wheel.
  std::optional<int> wheelUnits;
};

class InputDevices : public TrackedObject {
 public:
  virtual ~InputDevices() = default;

  // May leave states alone that are still fresh.
  virtual void RefreshKeys(KeyStates& keys) = 0;
  virtual MouseReading ReadMouse() = 0;
  // At most kMaxPads, which must not outlive this object. Nothing when they cannot be listed.
  virtual std::optional<std::vector<std::unique_ptr<PadDevice>>> FindPads() = 0;
  virtual void Reacquire() {}
};

std::unique_ptr<InputDevices> OpenInputDevices(bool useDirectInput);

}  // namespace varur
