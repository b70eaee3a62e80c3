/*
 * Converts whole strings between character codes, up to the first zero unit or unreadable
 * character. Convert takes characters one by one, maps their values, encodes them and adds them
 * while they fit in the given room. One ConvertStringCode calls it without a limit, the other for
 * a fixed field with a terminator. Utf8ToUtf16 and Utf16ToUtf8 run loops of their own, which need
 * no mapping.
 */
#include "media/text/convert.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "media/text/unicode.h"

namespace varur {
namespace {

using enum CharCodeFormat;

constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

// Between Shift-JIS and the Unicode forms, and from these to ASCII, two rules differ from the other pairs: characters
// always go by their Unicode value, and one that does not fit is passed over instead of ending the text.
bool IsDirectPair(CharCodeFormat from, CharCodeFormat to) {
  const auto isDirect = [](CharCodeFormat code) {
    return code == kShiftJis || code == kUtf8 || GetCodeUnitSize(code) > 1;
  };
  return isDirect(from) && (isDirect(to) || to == kAscii);
}

std::string CopyUnits(std::string_view text, std::size_t unitSize, std::size_t room) {
  text = text.substr(0, room);
  // The length is given because the literal would otherwise end at its first zero. Comparing whole
  // units keeps the bytes 41 00 in kUtf16Le from ending the text.
  const std::string_view terminator("\0\0\0\0", unitSize);
  std::size_t size = 0;
  while (size + unitSize <= text.size() && text.substr(size, unitSize) != terminator) size += unitSize;
  return std::string(text.substr(0, size));
}

std::string Convert(std::string_view text, CharCodeFormat from, CharCodeFormat to, std::size_t room) {
  if (GetCodeUnitSize(to) < 0) return {};
  if (from == to) return CopyUnits(text, GetCodeUnitSize(to), room);

  const bool direct = IsDirectPair(from, to);
  std::string result;
  while (const DecodedChar character = TakeCharCode(text, from)) {
    // The stop at kUtf32Le matters for ASCII: the Shift-JIS byte B1 becomes U+FF71, which exceeds
    // 0xFF and is dropped, whereas a single step would keep 0xB1.
    const char32_t value = direct ? MapCharCode(MapCharCode(character.value, from, kUtf32Le), kUtf32Le, to)
                                  : MapCharCode(character.value, from, to);
    if (value == 0) continue;
    const EncodedChar encoded = WriteCharCode(value, to);
    if (encoded.size <= room - result.size()) {
      result += encoded.View();
    } else if (!direct) {
      // A direct pair goes on instead: with one byte left, a two-byte character is skipped and a
      // one-byte character after it still gets in.
      break;
    }
  }
  return result;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  // No character takes more units in UTF-16 than in UTF-8.
  std::u16string result(text.size(), 0);
  char16_t* next = result.data();
  while (!text.empty()) {
    const DecodedChar character = unicode::ReadUtf8(text);
    if (!character) break;
    text.remove_prefix(character.size);
    next += unicode::WriteUtf16(character.value, next);
  }
  result.resize(next - result.data());
  return result;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size() && text[i] != 0; ++i) {
    char32_t value = text[i];
    if (unicode::IsHighSurrogate(value)) {
      ++i;
      // A high surrogate with nothing after it is dropped.
      if (i == text.size() || text[i] == 0) break;
      value = unicode::JoinSurrogates(value, text[i]);
    }
    result += unicode::WriteUtf8(value).View();
  }
  return result;
}

std::u16string ToUtf16(std::string_view text, CharCodeFormat from) {
  if (from == kUtf8) return Utf8ToUtf16(text);
  const std::string bytes = ConvertStringCode(text, from, kUtf16Le);
  std::u16string result(bytes.size() / sizeof(char16_t), 0);
  // Copying kUtf16Le bytes straight into char16_t relies on a little-endian machine, as Utf16Bytes
  // does.
  std::memcpy(result.data(), bytes.data(), bytes.size());
  return result;
}

std::string FromUtf16(std::u16string_view text, CharCodeFormat to) {
  return to == kUtf8 ? Utf16ToUtf8(text) : ConvertStringCode(Utf16Bytes(text), kUtf16Le, to);
}

std::string ConvertStringCode(std::string_view text, CharCodeFormat from, CharCodeFormat to) {
  return Convert(text, from, to, kUnlimited);
}

std::size_t ConvertStringCode(std::string_view text, CharCodeFormat from, std::span<char> field, CharCodeFormat to) {
  const EncodedChar terminator = WriteCharCode(0, to);
  if (terminator.size == 0 || terminator.size > field.size()) return 0;
  // The terminator's room is set aside first and counts in the returned size: "abc" from kAscii to
  // kShiftJis in a field of 3 stores "ab" and a zero, and returns 3.
  const std::string result = Convert(text, from, to, field.size() - terminator.size).append(terminator.View());
  std::ranges::copy(result, field.begin());
  return result.size();
}

}  // namespace varur
