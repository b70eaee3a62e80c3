/*
 * Looks up sines and cosines in a table filled on first use, and multiplies and divides through
 * 128-bit intermediates using only 64-bit operations.
 */
#include "media/base/numeric.h"

#include <array>
#include <numbers>

namespace varur {
namespace {

struct SinTable {
  SinTable() {
    for (int step = 0; step < kSinTableSize; ++step) {
      values[step] = SinCosFloat(static_cast<float>(step) * std::numbers::pi_v<float> * 2 * (1.0F / kSinTableSize)).sin;
    }
  }

  std::array<float, kSinTableSize> values;
};

}  // namespace

float TableSin(int step) {
  static const SinTable table;
  // The mask wraps negative steps too: -1 becomes 65535.
  return table.values[step & (kSinTableSize - 1)];
}

// Cosine is sine a quarter turn ahead. Reducing the step first keeps the addition from overflowing
// near the largest int.
float TableCos(int step) { return TableSin(step % kSinTableSize + kSinTableSize / 4); }

Uint128 Multiply128(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kLow = 0xFFFFFFFF;
  const std::uint64_t lowest = (a & kLow) * (b & kLow);
  const std::uint64_t firstMiddle = (a >> 32) * (b & kLow) + (lowest >> 32);
  // Neither middle sum can overflow, as each adds less than 2^32 to a 32 x 32 bit product.
  const std::uint64_t secondMiddle = (a & kLow) * (b >> 32) + (firstMiddle & kLow);
  return {.low = a * b, .high = (a >> 32) * (b >> 32) + (firstMiddle >> 32) + (secondMiddle >> 32)};
}

// Long division, one bit at a time. The divisor must not be 0.
Division128 Divide128(Uint128 dividend, std::uint64_t divisor) {
  if (dividend.high == 0) return {dividend.low / divisor, dividend.low % divisor};

  Division128 result{.remainder = dividend.high % divisor};
  for (int bit = 63; bit >= 0; --bit) {
    const bool carry = result.remainder >> 63;
    result.remainder = result.remainder << 1 | (dividend.low >> bit & 1);
    // A carry means the shifted remainder passed 2^64 and so exceeds the divisor; the unsigned
    // subtraction wraps back to the right value.
    if (carry || result.remainder >= divisor) {
      result.remainder -= divisor;
      result.quotient |= std::uint64_t{1} << bit;
    }
  }
  return result;
}

std::uint64_t MultiplyDivide(std::uint64_t value, std::uint64_t multiplier, std::uint64_t divisor) {
  return Divide128(Multiply128(value, multiplier), divisor).quotient;
}

}  // namespace varur
