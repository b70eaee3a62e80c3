/*
 * Produces digit strings by repeated division and multiplication in double. A finite float is
 * first cut to its digits, noting whether the dropped rest is more than half a unit; if so, one
 * unit is added to the value itself and the value is cut again, so carries need no code of their
 * own. FloatDigits picks the form by the conversion letter. Magnitudes must not be negative, since
 * their digits index a table; the sign is the caller's business.
 */
#include "media/text/digits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace varur {
namespace {

constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";

struct Number {
  std::string whole;
  std::string fraction;
  int exponent = 0;
  bool roundsUp = false;  // What was cut off is more than half of the last digit.
};

void TakeFraction(Number& number, double fraction, int count, int radix) {
  for (int i = 0; i < count; ++i) {
    fraction *= radix;
    const auto digit = static_cast<int>(std::fmod(fraction, radix));
    number.fraction += kDigits[digit];
    fraction -= digit;
  }
  // The comparison is strict, so exact halves go down: 0.25 to one digit leaves 0.5, whose next
  // digit 5 is not above 5, and gives 0.2.
  const int halfRadix = radix / 2;
  number.roundsUp = std::fmod(fraction * radix, radix) > halfRadix;
}

Number CutFixed(double value, int precision) {
  Number number;
  const double fraction = std::fmod(value, 1);
  double whole = value - fraction;
  // Runs at least once, so that 0.5 still gets its "0" before the point.
  do {
    const auto digit = static_cast<int>(std::fmod(whole, 10));
    number.whole += kDigits[digit];
    whole = (whole - digit) / 10;
  } while (whole >= 1);
  std::ranges::reverse(number.whole);
  TakeFraction(number, fraction, precision, 10);
  return number;
}

// Scales by powers of `base` until one digit stands before the point.
Number CutScaled(double value, int precision, int base, int radix) {
  // The value must be finite, as infinity would be divided forever. Zero skips both loops and
  // keeps the exponent 0. With base 2 and radix 16, 10 becomes 1.25 with exponent 3, so the digits
  // are 1 and 4.
  Number number;
  for (; value >= base; value /= base) ++number.exponent;
  for (; value > 0 && value < 1; value *= base) --number.exponent;
  const auto lead = static_cast<int>(value);
  number.whole = kDigits[lead];
  TakeFraction(number, value - lead, precision, radix);
  return number;
}

// Rounding adds one unit of the last digit to the value, which is then cut again. False when that would overflow.
bool AddUnit(double& value, double unit) {
  if (!std::isfinite(value + unit)) return false;
  value += unit;
  return true;
}

Number RoundFixed(double value, int precision) {
  const Number number = CutFixed(value, precision);
  // 9.96 to one digit is cut to 9.9 with a rest above half; 0.1 more makes 10.06, which is cut to
  // 10.0.
  return number.roundsUp && AddUnit(value, std::pow(10.0, -precision)) ? CutFixed(value, precision) : number;
}

// Leaves the rounded value in `value`.
Number RoundDecimal(double& value, int precision) {
  const Number number = CutScaled(value, precision, 10, 10);
  const bool rounded = number.roundsUp && AddUnit(value, std::pow(10.0, number.exponent - precision));
  return rounded ? CutScaled(value, precision, 10, 10) : number;
}

Number RoundBinary(double value, int precision) {
  const Number number = CutScaled(value, precision, 2, 16);
  // A hexadecimal digit holds four bits, hence the 4.
  const bool rounded = number.roundsUp && AddUnit(value, std::pow(2.0, number.exponent - 4.0 * precision));
  return rounded ? CutScaled(value, precision, 2, 16) : number;
}

std::string Mantissa(const Number& number, const FloatStyle& style) {
  return number.fraction.empty() && !style.alternate ? number.whole : number.whole + '.' + number.fraction;
}

std::string Exponent(int exponent, std::size_t leastDigits) {
  std::string digits = IntegerDigits(std::abs(exponent), 10);
  if (digits.size() < leastDigits) digits.insert(0, leastDigits - digits.size(), '0');
  return (exponent < 0 ? '-' : '+') + digits;
}

std::string ExponentForm(const Number& number, const FloatStyle& style) {
  return Mantissa(number, style) + (style.upperCase ? 'E' : 'e') + Exponent(number.exponent, 3);
}

std::string HexadecimalForm(Number number, const FloatStyle& style) {
  if (style.upperCase) {
    for (char& digit : number.fraction) digit = digit >= 'a' ? static_cast<char>(digit - 'a' + 'A') : digit;
  }
  return "0x" + Mantissa(number, style) + (style.upperCase ? 'P' : 'p') + Exponent(number.exponent, 1);
}

std::string GeneralForm(double value, const FloatStyle& style) {
  const int significant = std::max(style.precision, 1);
  double rounded = value;
  Number number = RoundDecimal(rounded, significant - 1);
  // When all digits are zeros the search gives npos, and npos + 1 is 0, which erases the lot.
  if (!style.alternate) number.fraction.erase(number.fraction.find_last_not_of('0') + 1);
  if (number.exponent < -4 || number.exponent >= significant) return ExponentForm(number, style);

  // 1234.5 has exponent 3 and the fraction 2345, so 4 - 3 = 1 digit follows the point. A value
  // that RoundDecimal has already changed is only cut, so that it cannot gain a second unit.
  const int precision = std::max(static_cast<int>(number.fraction.size()) - number.exponent, 0);
  return Mantissa(rounded == value ? RoundFixed(value, precision) : CutFixed(rounded, precision), style);
}

// "1.#INF" and "1.#QNAN", cut to the precision and "rounded" as if their letters were digits.
Number Special(double value, int precision, bool padded) {
  static constexpr std::string_view kInfinity[] = {"", "$", "#J", "#IO", "#INF", "#INF"};
  static constexpr std::string_view kNotANumber[] = {"", "$", "#R", "#QO", "#QNB", "#QNAN"};
  // Five digits hold either name in full, and larger precisions only add zeros. With 2, "#I" is
  // rounded up by the N after it to "#J".
  const int index = std::clamp(precision, 0, 5);
  std::string fraction(std::isinf(value) ? kInfinity[index] : kNotANumber[index]);
  if (padded) fraction.resize(precision, '0');
  return {"1", fraction};
}

}  // namespace

std::string IntegerDigits(std::uint64_t magnitude, int radix) {
  std::string digits;
  do {
    digits += kDigits[magnitude % radix];
    magnitude /= radix;
  } while (magnitude != 0);
  std::ranges::reverse(digits);
  return digits;
}

std::string FloatDigits(double magnitude, const FloatStyle& style) {
  const int precision = style.precision;
  const bool finite = std::isfinite(magnitude);
  const auto special = [&] { return Special(magnitude, precision, true); };
  switch (style.conversion) {
    case 'a': return HexadecimalForm(finite ? RoundBinary(magnitude, precision) : special(), style);
    case 'e': return ExponentForm(finite ? RoundDecimal(magnitude, precision) : special(), style);
    case 'f': return Mantissa(finite ? RoundFixed(magnitude, precision) : special(), style);
    default:
      if (finite) return GeneralForm(magnitude, style);
      return Mantissa(Special(magnitude, std::max(precision - 1, 0), false), style);
  }
}

}  // namespace varur
