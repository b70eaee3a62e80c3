// The eight directions, numbered as on a numeric keypad.
#pragma once

#include <cstdint>

#include "media/base/geometry.h"

namespace kest {

enum class Direction : std::uint8_t {
  kDownLeft = 1,
  kDown,
  kDownRight,
  kLeft,
  kNone,
  kRight,
  kUpLeft,
  kUp,
  kUpRight,
};

// kNone for a number that names no direction.
constexpr Direction DirectionFromKeypad(int number) {
  return number >= 1 && number <= 9 ? static_cast<Direction>(number) : Direction::kNone;
}

// Each component is -1, 0 or 1, and y grows downward.
constexpr varur::Point UnitStep(Direction direction) {
  const int key = static_cast<int>(direction) - 1;
  return {key % 3 - 1, 1 - key / 3};
}

// By the signs of the components alone.
constexpr Direction DirectionOf(varur::Point offset) {
  const auto sign = [](int n) { return (n > 0) - (n < 0); };
  return static_cast<Direction>(5 + sign(offset.x) - 3 * sign(offset.y));
}

constexpr Direction Opposite(Direction direction) { return static_cast<Direction>(10 - static_cast<int>(direction)); }

constexpr bool IsDiagonal(Direction direction) { return UnitStep(direction).x != 0 && UnitStep(direction).y != 0; }

}  // namespace kest
