#include "media/text/string_functions.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <tuple>

#include "media/text/convert.h"
#include "media/text/digits.h"

namespace varur {
namespace {

constexpr char32_t Upper(char32_t value) { return value >= 'a' && value <= 'z' ? value - 'a' + 'A' : value; }
constexpr char32_t Lower(char32_t value) { return value >= 'A' && value <= 'Z' ? value - 'A' + 'a' : value; }

// How far the walk moves on after a character it could read.
enum class Stride {
  kWholeCharacter,
  // In the one-byte codes at most two bytes: the whole of a double-byte character, but only the start of a longer
  // UTF-8 one, whose remaining bytes are then walked as characters of their own.
  kAtMostTwoBytes,
};

// Calls visit(offset, character) up to the terminator or until it returns false, stepping over unreadable units.
void WalkCharacters(CharCodeFormat code, std::string_view text, Stride stride, auto visit) {
  const int unitSize = GetCodeUnitSize(code);
  if (unitSize < 0) return;
  for (std::size_t offset = 0; offset < text.size();) {
    const DecodedChar character = ReadCharCode(text.substr(offset), code);
    const bool terminator = !character && character.size != 0;
    if (terminator || (character && !visit(offset, character))) return;
    std::size_t step = character ? character.size : unitSize;
    if (stride == Stride::kAtMostTwoBytes && unitSize == 1) step = std::min<std::size_t>(step, 2);
    offset += step;
  }
}

std::string ChangeCase(CharCodeFormat code, std::string_view text, char32_t (*change)(char32_t)) {
  std::string result(text);
  WalkCharacters(code, text, Stride::kAtMostTwoBytes, [&](std::size_t offset, DecodedChar character) {
    const char32_t changed = change(character.value);
    if (changed != character.value) result.replace(offset, character.size, WriteCharCode(changed, code).View());
    return true;
  });
  return result;
}

std::u16string ChangeCase(std::u16string_view text, char32_t (*change)(char32_t)) {
  std::u16string result(text);
  for (char16_t& unit : result) unit = static_cast<char16_t>(change(unit));
  return result;
}

struct Decimal {
  bool negative = false;
  std::string digits;  // Values, not characters.
};

Decimal ReadDecimal(CharCodeFormat code, std::string_view text) {
  const auto take = [&] { return TakeCharCode(text, code).value; };
  char32_t value = take();
  while (value == ' ' || (value >= '\t' && value <= '\r')) value = take();

  Decimal decimal{.negative = value == '-'};
  if (value == '-' || value == '+') value = take();
  for (; value >= '0' && value <= '9'; value = take()) decimal.digits += static_cast<char>(value - '0');
  return decimal;
}

std::string SignedDigits(int value, int radix) {
  return (value < 0 ? "-" : "") + IntegerDigits(std::abs(std::int64_t{value}), std::clamp(radix, 2, 36));
}

}  // namespace

std::optional<std::size_t> StrChrByCode(CharCodeFormat code, std::string_view text, char32_t value) {
  std::optional<std::size_t> found;
  WalkCharacters(code, text, Stride::kWholeCharacter, [&](std::size_t offset, DecodedChar character) {
    if (character.value == value) found = offset;
    return !found;
  });
  return found;
}

int StrICmpByCode(CharCodeFormat code, std::string_view a, std::string_view b) {
  const int unitSize = GetCodeUnitSize(code);
  if (unitSize < 0) return 0;
  // The terminator is a character of one unit and the value 0; one that cannot be read has no bytes, so it sorts
  // before the end of the other text.
  const auto read = [&](std::string_view text) {
    if (std::ssize(text) < unitSize) return DecodedChar{0, static_cast<std::size_t>(unitSize)};
    return ReadCharCode(text, code);
  };
  for (;;) {
    const DecodedChar left = read(a);
    const DecodedChar right = read(b);
    const auto leftKey = std::tuple(left.size, Upper(left.value));
    const auto rightKey = std::tuple(right.size, Upper(right.value));
    if (leftKey != rightKey) return leftKey < rightKey ? -1 : 1;
    // Both ended, or both stopped where nothing can be read and where the walk would never move on.
    if (!left) return 0;
    a.remove_prefix(left.size);
    b.remove_prefix(right.size);
  }
}

int StrICmpW(std::u16string_view a, std::u16string_view b) {
  return StrICmpByCode(CharCodeFormat::kUtf16Le, Utf16Bytes(a), Utf16Bytes(b));
}

std::string StrUprByCode(CharCodeFormat code, std::string_view text) { return ChangeCase(code, text, Upper); }
std::string StrLwrByCode(CharCodeFormat code, std::string_view text) { return ChangeCase(code, text, Lower); }
std::u16string StrUprW(std::u16string_view text) { return ChangeCase(text, Upper); }
std::u16string StrLwrW(std::u16string_view text) { return ChangeCase(text, Lower); }

int StrToIntByCode(CharCodeFormat code, std::string_view text) {
  const Decimal decimal = ReadDecimal(code, text);
  const std::int64_t limit = std::int64_t{std::numeric_limits<int>::max()} + decimal.negative;
  std::int64_t magnitude = 0;
  for (const char digit : decimal.digits) magnitude = std::min(magnitude * 10 + digit, limit);
  return static_cast<int>(decimal.negative ? -magnitude : magnitude);
}

std::int64_t StrToInt64ByCode(CharCodeFormat code, std::string_view text) {
  const Decimal decimal = ReadDecimal(code, text);
  if (decimal.digits.size() >= 256) return -1;
  std::uint64_t magnitude = 0;
  for (const char digit : decimal.digits) magnitude = magnitude * 10 + digit;
  return static_cast<std::int64_t>(decimal.negative ? 0 - magnitude : magnitude);
}

std::string IntToStrByCode(CharCodeFormat code, int value, int radix) {
  return ConvertStringCode(SignedDigits(value, radix), CharCodeFormat::kAscii, code);
}

std::u16string IntToStrW(int value, int radix) { return Utf8ToUtf16(SignedDigits(value, radix)); }

}  // namespace varur
