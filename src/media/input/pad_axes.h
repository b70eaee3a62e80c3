// Brings the readings of each kind of pad to the common form, and that form to direction and button bits.
#pragma once

#include <cstdint>

#include "media/input/key_code.h"
#include "media/input/pad_state.h"

namespace varur {

// The part of an axis' travel that counts as centred, in 65,536ths.
class DeadZone {
 public:
  constexpr explicit DeadZone(double fraction)
      : units_(fraction >= 1.0  ? kWhole
               : fraction > 0.0 ? static_cast<int>(fraction * kWhole)
                                : 0) {}

  constexpr int Of(int travel) const { return static_cast<int>(std::int64_t{travel} * units_ / kWhole); }

  friend constexpr bool operator==(DeadZone, DeadZone) = default;

 private:
  static constexpr int kWhole = 65536;

  int units_;
};

inline constexpr DeadZone kDefaultDeadZone{0.35};

PadRawState RawStateOf(const PadXInputState& state, DeadZone deadZone);

// An axis of the system's joystick interface, 0 to 65535.
int ScaleJoystickAxis(int position, DeadZone deadZone);

std::uint32_t ButtonBitsOf(const PadRawState& state);
// The bits for which the keys that stand in for the first pad are down.
std::uint32_t ButtonBitsOf(const KeyStates& keys);

}  // namespace varur
