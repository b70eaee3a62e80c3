// The arithmetic of the variable command, which is defined for every pair of numbers.
#pragma once

#include <cstdint>

#include "runtime/interpreter/command_codes.h"

namespace kest {

// Results wrap at 32 bits, and dividing by zero gives zero.
constexpr int Calculate(int left, Operator operation, int right) {
  const std::int64_t wide = left;
  switch (operation) {
    case Operator::kAdd: return static_cast<int>(wide + right);
    case Operator::kSubtract: return static_cast<int>(wide - right);
    case Operator::kMultiply: return static_cast<int>(wide * right);
    // The one quotient that does not fit has -1 for its divisor.
    case Operator::kDivide: return right == 0 || right == -1 ? static_cast<int>(wide * right) : left / right;
    case Operator::kRemainder: return right == 0 || right == -1 ? 0 : left % right;
  }
  return 0;
}

}  // namespace kest
