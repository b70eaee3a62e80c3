/*
 * Turns pad readings into straight directions, and the four direction buttons into the vertical,
 * horizontal, four-way and eight-way forms. UpdateDirectionForms brings the two axes up to date
 * first, because the eight-way form is combined from what they hold. The eight-way frame count
 * then times the repeats of all four forms. What a form holds lasts from poll to poll, while its
 * press is worked out anew each time.
 */
#include "runtime/support/directions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <numbers>
#include <span>
#include <utility>

#include "runtime/support/game_profile.h"

namespace kest {
namespace {

using enum KeypadDirection;

constexpr int kHatUp = 0;
constexpr int kHatRight = 9000;
constexpr int kHatDown = 18000;
constexpr int kHatLeft = 27000;
constexpr int kHatEighth = 4500;
constexpr int kHatTurn = 36000;

int HatAngleOf(KeypadDirection direction) {
  switch (direction) {
    case kRight: return kHatRight;
    case kDown: return kHatDown;
    case kLeft: return kHatLeft;
    default: return kHatUp;
  }
}

// Both are from 0 to a full turn, in hundredths of a degree.
int AngleBetween(int a, int b) { return std::min(std::abs(a - b), kHatTurn - std::abs(a - b)); }

const Button& ButtonOf(const InputState& input, KeypadDirection direction) {
  switch (direction) {
    case kRight: return input.right;
    case kDown: return input.down;
    case kLeft: return input.left;
    default: return input.up;
  }
}

// Of several pressed in the same frame, the last in the list counts.
KeypadDirection LastPressed(const InputState& input, std::initializer_list<KeypadDirection> directions) {
  KeypadDirection last = kNone;
  for (const KeypadDirection direction : directions) {
    if (ButtonOf(input, direction).pressed) last = direction;
  }
  return last;
}

KeypadDirection FirstHeld(const InputState& input, std::span<const KeypadDirection> directions) {
  const auto first = std::ranges::find_if(directions, [&](auto direction) { return ButtonOf(input, direction).held; });
  return first == directions.end() ? kNone : *first;
}

// A choice changes only when a direction is pressed or let go, so a direction that was held across a reset of the
// game counts again only once it is pressed again.
void UpdateAxis(DirectionInput& axis, const InputState& input, KeypadDirection first, KeypadDirection second) {
  const auto follow = [&](KeypadDirection direction, KeypadDirection other) {
    const Button& button = ButtonOf(input, direction);
    if (button.pressed) axis.held = direction;
    if (!button.released) return;
    if (axis.held == direction) axis.held = kNone;
    // With left held, a press of right takes over; letting go of right then hands the axis back to
    // left.
    if (ButtonOf(input, other).held) axis.held = other;
  };
  // The second call has the last word: up and down pressed in the same frame leave down held, in
  // line with LastPressed.
  follow(first, second);
  follow(second, first);
  axis.pressed = LastPressed(input, {first, second});
}

// When the one direction lets go, the others that are held take over in this order.
std::array<KeypadDirection, 3> Successors(KeypadDirection direction) {
  switch (direction) {
    case kUp: return {kDown, kLeft, kRight};
    case kDown: return {kUp, kLeft, kRight};
    case kLeft: return {kRight, kUp, kDown};
    default: return {kLeft, kUp, kDown};
  }
}

void UpdateFourWay(InputState& input) {
  DirectionInput& fourWay = input.fourWay;
  for (const KeypadDirection direction : {kUp, kDown, kLeft, kRight}) {
    const Button& button = ButtonOf(input, direction);
    if (button.pressed) fourWay.held = direction;
    if (!button.released) continue;
    if (fourWay.held == direction) fourWay.held = kNone;
    // Looks for a successor only when nothing is held any more, so letting go of an older key does
    // not disturb the newer one. If up is let go while left and right are down, left takes over.
    if (fourWay.held == kNone) fourWay.held = FirstHeld(input, Successors(direction));
  }
  fourWay.pressed = LastPressed(input, {kUp, kDown, kLeft, kRight});
}

KeypadDirection Combined(KeypadDirection vertical, KeypadDirection horizontal) {
  if (vertical == kNone) return horizontal;
  if (horizontal == kNone) return vertical;
  if (vertical == kUp) return horizontal == kLeft ? kUpLeft : kUpRight;
  return horizontal == kLeft ? kDownLeft : kDownRight;
}

void UpdateEightWay(InputState& input) {
  const KeypadDirection direction = Combined(input.vertical.held, input.horizontal.held);
  // The exchange stores the new direction and hands back the old one for the comparison.
  const bool changed = direction != std::exchange(input.eightWay.held, direction);
  // Every change to a direction counts as a press, even one made by letting go: from up-left,
  // releasing left reports up as pressed. The frame count starts again at 0 as well.
  input.eightWay.pressed = changed ? direction : kNone;
  input.eightWayFrames = changed || direction == kNone ? 0 : input.eightWayFrames + 1;
}

}  // namespace

// The settings count sixtieths of a second, so 20 and 5 with a divisor of 2 become 10 and 2, which
// fire at frames 10, 12, 14 and so on. The minimum of 1 keeps FiresAt from dividing by zero and
// from firing at frame 0.
KeyRepeat::KeyRepeat(const InputSettings& settings)
    : first_(std::max(1, settings.keyRepeatFirst / FrameDivisor())),
      next_(std::max(1, settings.keyRepeatNext / FrameDivisor())) {}

bool StickPoints(const PadState& pad, KeypadDirection direction) {
  constexpr int kLeastTilt = 50;
  constexpr int kReach = 6750;

  // Compares squares to spare the root. A tilt of 30 by 40 has a length of exactly 50 and still
  // counts.
  if (pad.x * pad.x + pad.y * pad.y < kLeastTilt * kLeastTilt) return false;
  // Swapping the arguments and negating y puts zero at up and lets the angle grow clockwise. Full
  // left gives -900 tenths, which the next line turns into -9000 + 36000 = 27000, the value of
  // kHatLeft.
  const int tenthsFromUp = static_cast<int>(std::atan2(pad.x, -pad.y) * 1800 / std::numbers::pi);
  // Each direction reaches 67.5 degrees to both sides, so a stick at 30 degrees points both up and
  // right, while one at 10 degrees points only up.
  return AngleBetween((tenthsFromUp * 10 + kHatTurn) % kHatTurn, HatAngleOf(direction)) <= kReach;
}

bool HatPoints(const PadState& pad, KeypadDirection direction) {
  // A hat at 4500 lies exactly 4500 from both up and right, so the comparison must include
  // equality for diagonals to work.
  return pad.hat >= 0 && pad.hat <= kHatTurn && AngleBetween(pad.hat, HatAngleOf(direction)) <= kHatEighth;
}

// A diagonal counts as the direction that has just joined the one held before.
void UpdateHatDirection(InputState& input) {
  const auto joining = [&](int vertical, int horizontal) {
    return input.lastStraightHat == vertical ? horizontal : vertical;
  };
  // Only straight angles renew `lastStraightHat`. From up, a move to 4500 therefore gives right;
  // from right, it gives up. Values not listed, such as negative ones, leave both fields as they
  // were.
  switch (input.pad.hat) {
    case kHatUp:
    case kHatRight:
    case kHatDown:
    case kHatLeft: input.hatDirection = input.lastStraightHat = input.pad.hat; break;
    case kHatRight - kHatEighth: input.hatDirection = joining(kHatUp, kHatRight); break;
    case kHatRight + kHatEighth: input.hatDirection = joining(kHatDown, kHatRight); break;
    case kHatLeft - kHatEighth: input.hatDirection = joining(kHatDown, kHatLeft); break;
    case kHatLeft + kHatEighth: input.hatDirection = joining(kHatUp, kHatLeft); break;
  }
}

void UpdateDirectionForms(InputState& input, const KeyRepeat& repeat) {
  UpdateAxis(input.vertical, input, kUp, kDown);
  UpdateAxis(input.horizontal, input, kLeft, kRight);
  UpdateFourWay(input);
  UpdateEightWay(input);

  // Must follow UpdateEightWay, which sets the count. On a frame that fires, each form reports
  // what it holds; on others, just its fresh press.
  const bool repeats = repeat.FiresAt(input.eightWayFrames);
  for (DirectionInput* form : {&input.fourWay, &input.eightWay, &input.vertical, &input.horizontal}) {
    form->repeated = repeats ? form->held : form->pressed;
  }
}

}  // namespace kest
