// Scalar arithmetic whose results must not depend on the compiler or the pointer size.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace varur {

// Toward zero. NaN and values out of range give the lowest integer, as the processor's own conversion does.
constexpr int TruncateToInt(double value) {
  return value > -2147483649.0 && value < 2147483648.0 ? static_cast<int>(value) : std::numeric_limits<int>::min();
}

constexpr std::int64_t DoubleToInt64(double value) {
  return value >= -0x1p63 && value < 0x1p63 ? static_cast<std::int64_t>(value)
                                            : std::numeric_limits<std::int64_t>::min();
}

// Never negative. The period is above 0.
constexpr int Modulo(int value, int period) {
  const int remainder = value % period;
  return remainder < 0 ? remainder + period : remainder;
}

template <typename T>
struct SinCos {
  T sin;
  T cos;
};

// The float functions compute in double precision and round once.
inline SinCos<double> SinCosDouble(double radians) { return {std::sin(radians), std::cos(radians)}; }
inline SinCos<float> SinCosFloat(float radians) {
  const auto [sin, cos] = SinCosDouble(radians);
  return {static_cast<float>(sin), static_cast<float>(cos)};
}
inline float ArcCosFloat(float x) { return static_cast<float>(std::acos(double{x})); }
inline float ExpFloat(float x) { return static_cast<float>(std::exp(double{x})); }
inline float PowFloat(float x, float y) { return static_cast<float>(std::pow(double{x}, double{y})); }

// A full turn has kSinTableSize steps; any step number wraps into it.
inline constexpr int kSinTableSize = 65536;
float TableSin(int step);
float TableCos(int step);

struct Uint128 {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
};

struct Division128 {
  std::uint64_t quotient = 0;  // Its low 64 bits.
  std::uint64_t remainder = 0;
};

Uint128 Multiply128(std::uint64_t a, std::uint64_t b);
Division128 Divide128(Uint128 dividend, std::uint64_t divisor);

// value * multiplier / divisor, without overflow in the product.
std::uint64_t MultiplyDivide(std::uint64_t value, std::uint64_t multiplier, std::uint64_t divisor);

}  // namespace varur
