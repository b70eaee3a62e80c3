/*
 * Scales sticks, triggers and joystick axes to -1000 to 1000, and turns such a state, or the
 * keyboard, into one set of button bits. Positions inside the dead zone become exactly 0, and
 * `ButtonBitsOf` relies on that, since it takes any other x or y as a direction. Nothing is stored
 * between calls.
 */
#include "media/input/pad_axes.h"

#include <algorithm>
#include <array>

namespace varur {
namespace {

constexpr int kThumbTravel = 0x7FFF;
constexpr int kTriggerTravel = 0xFF;
constexpr int kJoystickTravel = 0x8000;

// Button n takes bit n + 4, so the last four wrap round onto the direction bits.
constexpr int kButtonCount = 32;
constexpr int kDirectionBitCount = 4;

// The eight directions of a hat, clockwise from up.
constexpr int kHatStep = 4500;
constexpr std::array<std::uint32_t, 8> kHatDirections{kPadUp,   kPadUp | kPadRight,  kPadRight, kPadRight | kPadDown,
                                                      kPadDown, kPadDown | kPadLeft, kPadLeft,  kPadLeft | kPadUp};

struct KeyBinding {
  int key;
  std::uint32_t bit;
};

// Z stands for button 0, which `RawStateOf` takes from A, and Space for button 9, the right thumb.
constexpr KeyBinding kPadKeys[] = {
    {key::kNumpad2, kPadDown},        {key::kDown, kPadDown},
    {key::kNumpad4, kPadLeft},        {key::kLeft, kPadLeft},
    {key::kNumpad6, kPadRight},       {key::kRight, kPadRight},
    {key::kNumpad8, kPadUp},          {key::kUp, kPadUp},
    {key::kZ, kPadButton1},           {key::kX, kPadButton1 << 1},
    {key::kC, kPadButton1 << 2},      {key::kA, kPadButton1 << 3},
    {key::kS, kPadButton1 << 4},      {key::kD, kPadButton1 << 5},
    {key::kQ, kPadButton1 << 6},      {key::kW, kPadButton1 << 7},
    {key::kEscape, kPadButton1 << 8}, {key::kSpace, kPadButton1 << 9},
};

// Spreads what lies beyond the dead zone over the whole range. `offset` is the distance from the centre.
int ScaleBeyond(int offset, int travel, DeadZone deadZone) {
  const int dead = deadZone.Of(travel);
  if (offset >= -dead && offset <= dead) return 0;
  // With a dead zone of 0.35 and a thumb at 20000 the dead part is 11468, so this is 8532 * 1000 /
  // 21299 = 400. A dead zone of the whole travel would make the divisor 0, but the callers'
  // offsets then all return above.
  return (offset < 0 ? offset + dead : offset - dead) * kPadAxisLimit / (travel - dead);
}

int ScaleThumb(int position, DeadZone deadZone) {
  // -32768 is one beyond the travel. With a dead zone of the whole travel it would pass the check
  // in `ScaleBeyond` and divide by zero.
  if (position < -kThumbTravel) return -kPadAxisLimit;
  if (position == kThumbTravel) return kPadAxisLimit;
  return ScaleBeyond(position, kThumbTravel, deadZone);
}

int HatOf(const PadXInputState& state) {
  const auto bit = [&](PadXInputState::Button button, std::uint32_t value) {
    return state.buttons[button] ? value : 0;
  };
  const std::uint32_t directions = bit(PadXInputState::kUp, kPadUp) | bit(PadXInputState::kDown, kPadDown) |
                                   bit(PadXInputState::kLeft, kPadLeft) | bit(PadXInputState::kRight, kPadRight);
  const auto found = std::ranges::find(kHatDirections, directions);
  // Up with right is entry 1, so 4500. Opposite directions held together match no entry and count
  // as centred.
  return found == kHatDirections.end() ? kHatCentred : static_cast<int>(found - kHatDirections.begin()) * kHatStep;
}

std::uint32_t DirectionBitsOfHat(int hat) {
  const auto step = static_cast<std::size_t>(hat / kHatStep);
  // 9000 gives right; a value between the eight directions, such as 2250, gives no bits.
  return hat >= 0 && hat % kHatStep == 0 && step < kHatDirections.size() ? kHatDirections[step] : 0;
}

}  // namespace

PadRawState RawStateOf(const PadXInputState& state, DeadZone deadZone) {
  // XInput counts up as positive and the common form down, hence the minus signs. The triggers
  // share z, left positive and right negative, so equal pulls cancel out.
  PadRawState raw{.x = ScaleThumb(state.thumbLX, deadZone),
                  .y = -ScaleThumb(state.thumbLY, deadZone),
                  .z = ScaleBeyond(state.leftTrigger, kTriggerTravel, deadZone) -
                       ScaleBeyond(state.rightTrigger, kTriggerTravel, deadZone),
                  .rx = ScaleThumb(state.thumbRX, deadZone),
                  .ry = -ScaleThumb(state.thumbRY, deadZone)};
  raw.hats[0] = HatOf(state);

  using enum PadXInputState::Button;
  constexpr std::array kButtonOrder{kA,    kB,     kX,         kY,         kLeftShoulder, kRightShoulder,
                                    kBack, kStart, kLeftThumb, kRightThumb};
  std::ranges::transform(kButtonOrder, raw.buttons.begin(), [&](auto button) { return state.buttons[button]; });
  return raw;
}

int ScaleJoystickAxis(int position, DeadZone deadZone) {
  if (position <= 0) return -kPadAxisLimit;
  // The centre is 32768, so 65535 lies only 32767 from it and would come to 999 with the default
  // dead zone.
  if (position >= 2 * kJoystickTravel - 1) return kPadAxisLimit;
  return ScaleBeyond(position - kJoystickTravel, kJoystickTravel, deadZone);
}

std::uint32_t ButtonBitsOf(const PadRawState& state) {
  std::uint32_t bits = DirectionBitsOfHat(state.hats[0]);
  if (state.x != 0) bits |= state.x < 0 ? kPadLeft : kPadRight;
  if (state.y != 0) bits |= state.y < 0 ? kPadUp : kPadDown;
  for (int button = 0; button < kButtonCount; ++button) {
    // Button 0 sets bit 4, which is kPadButton1; button 28 sets bit 0, the same as kPadDown.
    if (state.buttons[button]) bits |= 1u << ((button + kDirectionBitCount) % kButtonCount);
  }
  return bits;
}

std::uint32_t ButtonBitsOf(const KeyStates& keys) {
  std::uint32_t bits = 0;
  for (const KeyBinding& binding : kPadKeys) {
    if (keys[binding.key]) bits |= binding.bit;
  }
  return bits;
}

}  // namespace varur
