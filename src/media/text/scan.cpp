/*
 * Walks the format and the text together, both as views that the helpers shorten from the front as
 * they read. ScanList handles white space and literals itself and hands a directive to ReadValue,
 * which returns an unsigned integer, a double or a view of the text; Store then fits that to the
 * target's type. A directive that fails does not stop the scan, and what it read before failing
 * stays read.
 */
#include "media/text/scan.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <optional>
#include <type_traits>

namespace varur {
namespace {

using View = std::u16string_view;
using Value = std::variant<std::uint64_t, double, View>;

constexpr View kWhiteSpace = u"\t\n\r ";
// A double's limit is about 1.8e308, so numbers of up to 255 digits stay finite when ReadFloat
// builds them.
constexpr std::size_t kMostDigits = 255;

bool IsWhiteSpace(char16_t unit) { return kWhiteSpace.contains(unit); }

int DigitValue(char16_t unit) {
  if (unit >= '0' && unit <= '9') return unit - '0';
  const int letter = unit | 0x20;
  // 16 is no digit in any radix used here, so the test against the radix ends the run.
  return letter >= 'a' && letter <= 'f' ? letter - 'a' + 10 : 16;
}

View Take(View& text, std::size_t most) {
  const View taken = text.substr(0, most);
  text.remove_prefix(taken.size());
  return taken;
}

View TakeWhile(View& text, std::size_t most, auto wanted) {
  const View head = text.substr(0, most);
  return Take(text, std::ranges::find_if_not(head, wanted) - head.begin());
}

View TakeDigits(View& text, int radix, std::size_t most = kMostDigits) {
  return TakeWhile(text, std::min(most, kMostDigits), [radix](char16_t unit) { return DigitValue(unit) < radix; });
}

bool Accept(View& text, View word) { return text.starts_with(word) && !Take(text, word.size()).empty(); }

template <typename Number>
Number NumberOf(View digits, int radix) {
  Number number = 0;
  for (const char16_t digit : digits) number = number * radix + DigitValue(digit);
  return number;
}

// The radix 0 lets the number's prefix decide.
std::optional<Value> ReadInteger(View& text, int radix, std::size_t width) {
  const bool negative = Accept(text, u"-");
  if (radix == 0 && Accept(text, u"0x")) radix = 16;
  // The zero is left in place as a digit, so "0" alone reads as 0 and "010" as 8.
  if (radix == 0) radix = text.starts_with('0') ? 8 : 10;
  const View digits = TakeDigits(text, radix, width);
  if (digits.empty()) return std::nullopt;
  const auto magnitude = NumberOf<std::uint64_t>(digits, radix);
  // Wraps modulo 2 to the 64th; the cast to a signed target in Store turns the result for "-5"
  // back into -5.
  return negative ? 0 - magnitude : magnitude;
}

std::optional<Value> ReadFloat(View& text) {
  const bool negative = Accept(text, u"-");
  const View whole = TakeDigits(text, 10);
  const View fraction = Accept(text, u".") ? TakeDigits(text, 10) : View();
  if (whole.empty() && fraction.empty()) return std::nullopt;

  // For "12.5e-1", 12 + 5 / 10 is 12.5, and the exponent then divides it by 10 to give 1.25.
  double value = NumberOf<double>(whole, 10) + NumberOf<double>(fraction, 10) / std::pow(10.0, fraction.size());
  if (Accept(text, u"e") || Accept(text, u"E")) {
    const bool shrinks = !Accept(text, u"+") && Accept(text, u"-");
    const double scale = std::pow(10.0, NumberOf<double>(TakeDigits(text, 10), 10));
    value = shrinks ? value / scale : value * scale;
  }
  return negative ? -value : value;
}

bool InSet(View set, char16_t unit) {
  while (!set.empty()) {
    // A "-" makes a range only between two units; first or last in the set it stands for itself.
    const View item = Take(set, set.size() >= 3 && set[1] == '-' ? 3 : 1);
    if (unit >= item.front() && unit <= item.back()) return true;
  }
  return false;
}

std::optional<Value> UnlessEmpty(View word) { return word.empty() ? std::nullopt : std::optional<Value>(word); }

std::optional<Value> ReadSet(View& text, View& format, std::size_t width) {
  const bool complement = Accept(format, u"^");
  const View set = Take(format, format.find(']'));
  Take(format, 1);
  return UnlessEmpty(TakeWhile(text, width, [&](char16_t unit) { return InSet(set, unit) != complement; }));
}

// The format stands after the "%" and its "*".
std::optional<Value> ReadValue(View& text, View& format) {
  const auto given = NumberOf<std::size_t>(TakeDigits(format, 10), 10);
  const std::size_t width = given != 0 ? given : View::npos;
  // The target's type already says what a length would.
  if (!Accept(format, u"I64")) TakeWhile(format, 1, [](char16_t unit) { return View(u"hHlL").contains(unit); });
  if (format.empty()) return std::nullopt;
  if (Accept(format, u"[")) return ReadSet(text, format, width);

  const int conversion = Take(format, 1)[0] | 0x20;
  // Comes before the skipping of white space, as does the set above, because both may match white
  // space themselves. Fewer units than asked for are enough, but not none.
  if (conversion == 'c') return UnlessEmpty(Take(text, std::max<std::size_t>(given, 1)));
  TakeWhile(text, View::npos, IsWhiteSpace);
  switch (conversion) {
    case 'd':
    case 'u': return ReadInteger(text, 10, width);
    case 'i': return ReadInteger(text, 0, width);
    case 'o': return ReadInteger(text, 8, width);
    case 'x': return ReadInteger(text, 16, width);
    case 'e':
    case 'f':
    case 'g': return ReadFloat(text);
    case 's': return UnlessEmpty(TakeWhile(text, width, [](char16_t unit) { return !IsWhiteSpace(unit); }));
    default: return std::nullopt;
  }
}

// False when the target is of another kind than the value.
bool Store(const Value& value, const ScanTarget& target) {
  // Integers are cut to the target's size, and a view is copied or converted, so the target keeps
  // no hold on the text. An integer for a floating-point target, or the reverse, is refused.
  const auto store = []<typename From, typename To>(const From& from, To* to) {
    if constexpr ((std::integral<From> && std::integral<To>) ||
                  (std::floating_point<From> && std::floating_point<To>) ||
                  (std::same_as<From, View> && std::same_as<To, std::u16string>)) {
      *to = static_cast<To>(from);
    } else if constexpr (std::same_as<From, View> && std::same_as<To, std::string>) {
      *to = FromUtf16(from);
    } else {
      return false;
    }
    return true;
  };
  return std::visit(store, value, target);
}

// The text moves past every character that is compared, the first wrong one included.
void MatchLiteral(View& text, View literal) {
  for (const char16_t unit : literal) {
    if (!Take(text, 1).starts_with(unit)) return;
  }
}

}  // namespace

int ScanList(View text, View format, std::span<const ScanTarget> targets) {
  int assigned = 0;
  while (!format.empty()) {
    if (!TakeWhile(format, View::npos, IsWhiteSpace).empty()) {
      TakeWhile(text, View::npos, IsWhiteSpace);
    } else if (Accept(format, u"%%")) {
      MatchLiteral(text, u"%");
    } else if (Accept(format, u"%*")) {
      ReadValue(text, format);
    } else if (Accept(format, u"%")) {
      // Plain "%" is tested last, or it would take the start of "%%" and "%*".
      const std::optional<Value> value = ReadValue(text, format);
      if (targets.empty()) break;
      if (value && Store(*value, targets.front())) ++assigned;
      // A failed directive uses up its target too, so later values still reach their own.
      targets = targets.subspan(1);
    } else {
      // The branches above have taken white space and "%", so at least one unit goes here and the
      // loop moves on. The stop list must therefore match kWhiteSpace.
      MatchLiteral(text, Take(format, format.find_first_of(u"%\t\n\r ")));
    }
  }
  return assigned;
}

}  // namespace varur
