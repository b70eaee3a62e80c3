// One connected pad: its latest reading, its dead zone and its vibration motors.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "media/input/devices.h"

namespace varur {

class Pad {
 public:
  struct Motor {
    bool playing = false;
    int power = kFullMotorPower;
    std::optional<int> millisecondsLeft;  // nothing for an endless run
  };

  explicit Pad(std::unique_ptr<PadDevice> device);

  PadDevice& Device() { return *device_; }
  const PadReading& Read();
  void SetDeadZone(DeadZone deadZone);

  // Ignored for a motor that the pad lacks.
  void SetMotor(int motor, const Motor& state);
  // Stops the motors whose time is up and tells the device. `now` is in milliseconds.
  void UpdateVibration(int now, bool windowActive);

 private:
  std::unique_ptr<PadDevice> device_;
  PadReading reading_;
  DeadZone deadZone_ = kDefaultDeadZone;

  std::array<Motor, kPadMotorCount> motors_;
  std::optional<int> lastUpdate_;
  MotorPowers sentPowers_{};
  std::array<int, kPadMotorCount> sentAt_{};
};

}  // namespace varur
