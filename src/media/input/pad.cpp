#include "media/input/pad.h"

#include <algorithm>
#include <utility>

namespace varur {
namespace {

// A device can miss an order, so the last one is repeated this often.
constexpr int kResendMilliseconds = 1000;

}  // namespace

Pad::Pad(std::unique_ptr<PadDevice> device) : device_(std::move(device)) { device_->ApplyDeadZone(deadZone_); }

const PadReading& Pad::Read() {
  device_->Refresh(reading_, deadZone_);
  return reading_;
}

void Pad::SetDeadZone(DeadZone deadZone) {
  if (std::exchange(deadZone_, deadZone) != deadZone) device_->ApplyDeadZone(deadZone);
}

void Pad::SetMotor(int motor, const Motor& state) {
  if (motor >= 0 && motor < kPadMotorCount && device_->HasMotor(motor)) motors_[motor] = state;
}

void Pad::UpdateVibration(int now, bool windowActive) {
  // The clock wraps, and then no time is counted.
  const int elapsed = std::max(now - lastUpdate_.value_or(now), 0);
  lastUpdate_ = now;

  MotorPowers powers{};
  for (int index = 0; index < kPadMotorCount; ++index) {
    Motor& motor = motors_[index];
    if (motor.millisecondsLeft) {
      *motor.millisecondsLeft -= elapsed;
      if (*motor.millisecondsLeft <= 0) motor = {};
    }
    if (motor.playing && windowActive) powers[index] = motor.power;
  }

  if (powers == sentPowers_ && now >= sentAt_ && now - sentAt_ < kResendMilliseconds) return;
  device_->Vibrate(powers);
  sentPowers_ = powers;
  sentAt_ = now;
}

}  // namespace varur
