// Turns magnitudes into digits for the formatter.
#pragma once

#include <cstdint>
#include <string>

namespace varur {

// Digits above 9 are lower-case letters.
std::string IntegerDigits(std::uint64_t magnitude, int radix);

struct FloatStyle {
  char conversion = 'f';   // One of "aefg".
  bool upperCase = false;  // For the exponent's letter and hexadecimal digits.
  bool alternate = false;  // The "#" flag: keep the point and trailing zeros.
  int precision = 6;
};

// The digits come from plain double arithmetic, so far from the leading digit they differ from the C library's.
std::string FloatDigits(double magnitude, const FloatStyle& style);

}  // namespace varur
