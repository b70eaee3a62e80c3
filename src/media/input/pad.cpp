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

  // Each motor is sent when its power changes and again now and then, so that changing one leaves the other as it
  // runs. XInput takes both in one call, so there both go whenever either is due.
  MotorSet due{};
  for (int index = 0; index < kPadMotorCount; ++index) {
    const int sentAt = sentAt_[index];
    due[index] = powers[index] != sentPowers_[index] || now < sentAt || now - sentAt >= kResendMilliseconds;
  }
  const bool any = std::ranges::find(due, true) != due.end();
  if (!any) return;
  if (device_->IsXInput()) due.fill(true);
  device_->Vibrate(powers, due);
  for (int index = 0; index < kPadMotorCount; ++index) {
    if (!due[index]) continue;
    sentPowers_[index] = powers[index];
    sentAt_[index] = now;
  }
}

}  // namespace varur
