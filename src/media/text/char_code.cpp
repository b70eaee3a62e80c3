/*
 * Sizes, decodes and encodes one character at a time in the codes that CharCodeFormat lists.
 * GetCodeUnitSize and GetCharByteCount supply the lengths, ReadCharCode turns bytes into a number,
 * and the loops at the end advance until a character reads as false. MapCharCode carries such a
 * number from one code to another, with Unicode in the middle, and WriteCharCode turns it back
 * into bytes.
 */
#include "media/text/char_code.h"

#include <cstdint>

#include "media/text/code_page.h"
#include "media/text/unicode.h"

namespace varur {
namespace {

using enum CharCodeFormat;

bool IsDoubleByte(CharCodeFormat code) { return code == kShiftJis || code == kGb2312 || code == kUhc || code == kBig5; }
bool IsUtf16(CharCodeFormat code) { return code == kUtf16Le || code == kUtf16Be; }
bool IsBigEndian(CharCodeFormat code) { return code == kUtf16Be || code == kUtf32Be; }

char32_t ReadUnit(std::string_view text, CharCodeFormat code) {
  const int size = GetCodeUnitSize(code);
  char32_t unit = 0;
  for (int i = 0; i < size; ++i) {
    // The most significant byte is taken first, so the bytes 42 30 give 0x3042 in kUtf16Le. The
    // cast keeps bytes from 0x80 up from being sign-extended where char is signed.
    unit = unit << 8 | static_cast<std::uint8_t>(text[IsBigEndian(code) ? i : size - 1 - i]);
  }
  return unit;
}

void AppendUnit(EncodedChar& encoded, char32_t unit, CharCodeFormat code) {
  const int size = GetCodeUnitSize(code);
  for (int i = 0; i < size; ++i) {
    encoded.bytes[encoded.size++] = static_cast<char>(unit >> 8 * (IsBigEndian(code) ? size - 1 - i : i));
  }
}

}  // namespace

int GetCodeUnitSize(CharCodeFormat code) {
  switch (code) {
    case kShiftJis:
    case kGb2312:
    case kUhc:
    case kBig5:
    case kWindows1252:
    case kIso8859_15:
    case kAscii:
    case kUtf8: return 1;
    case kUtf16Le:
    case kUtf16Be: return 2;
    case kUtf32Le:
    case kUtf32Be: return 4;
  }
  return -1;
}

int GetCharByteCount(std::string_view text, CharCodeFormat code) {
  const int unitSize = GetCodeUnitSize(code);
  if (unitSize < 0 || std::ssize(text) < unitSize) return -1;
  if (code == kUtf8) return unicode::Utf8ByteCount(text[0]);

  const char32_t first = ReadUnit(text, code);
  // Bytes 0xA0 to 0xDF stand alone in Shift-JIS, so the lead bytes form two ranges.
  if (code == kShiftJis) return (first >= 0x81 && first <= 0x9F) || (first >= 0xE0 && first <= 0xFC) ? 2 : 1;
  if (IsDoubleByte(code)) return first >= 0x80 ? 2 : 1;
  return IsUtf16(code) && unicode::IsHighSurrogate(first) ? 4 : unitSize;
}

DecodedChar ReadCharCode(std::string_view text, CharCodeFormat code) {
  // The -1 for an unreadable start becomes the largest size_t, so the next test rejects it
  // together with characters cut off by the end.
  const auto size = static_cast<std::size_t>(GetCharByteCount(text, code));
  if (size > text.size()) return {};
  if (code == kUtf8) return unicode::ReadUtf8(text);

  const char32_t first = ReadUnit(text, code);
  const auto unitSize = static_cast<std::size_t>(GetCodeUnitSize(code));
  if (size == unitSize) return {first, size};

  const char32_t second = ReadUnit(text.substr(unitSize), code);
  if (second == 0) return {};
  return {IsUtf16(code) ? unicode::JoinSurrogates(first, second) : first << 8 | second, size};
}

EncodedChar WriteCharCode(char32_t value, CharCodeFormat code) {
  if (code == kUtf8) return unicode::WriteUtf8(value);

  EncodedChar encoded;
  if (IsUtf16(code)) {
    char16_t units[2];
    for (const char16_t unit : std::u16string_view(units, unicode::WriteUtf16(value, units))) {
      AppendUnit(encoded, unit, code);
    }
  } else {
    if (IsDoubleByte(code) && value > 0xFF) AppendUnit(encoded, value >> 8, code);
    AppendUnit(encoded, value, code);
  }
  return encoded;
}

char32_t MapCharCode(char32_t value, CharCodeFormat from, CharCodeFormat to) {
  if (from == to || from == kAscii) return value;
  if (GetCodeUnitSize(from) < 0 || GetCodeUnitSize(to) < 0) return 0;
  // No table is consulted here: byte 0x80 of kWindows1252 stays 0x80 instead of turning into its
  // code point.
  if (to == kAscii) return value <= 0xFF ? value : 0;

  // The Unicode forms have no page, so their values skip that step. A 0 from the first table stays
  // 0 in the second.
  if (const CodePage* page = CodePage::Of(from)) value = page->ToUnicode(value);
  if (const CodePage* page = CodePage::Of(to)) value = page->FromUnicode(value);
  return value;
}

std::u32string DecodeToCodeArray(std::string_view text, CharCodeFormat code) {
  std::u32string values;
  while (const DecodedChar character = TakeCharCode(text, code)) values += character.value;
  return values;
}

std::size_t CountCharsByCode(std::string_view text, CharCodeFormat code) {
  std::size_t count = 0;
  while (TakeCharCode(text, code)) ++count;
  return count;
}

// Index 0 gives 0 even for empty text. With the Shift-JIS bytes 82 A0 41, index 1 gives 2, index 2
// gives 3 and index 3 gives nullopt.
std::optional<std::size_t> CharOffsetAt(std::string_view text, CharCodeFormat code, std::size_t index) {
  std::string_view rest = text;
  for (; index > 0; --index) {
    if (!TakeCharCode(rest, code)) return std::nullopt;
  }
  return text.size() - rest.size();
}

}  // namespace varur
