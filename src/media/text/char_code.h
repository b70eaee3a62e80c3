// The twelve character codes, and how one character is read, written and carried from one code to another.
//
// Text "in a code" is a view of bytes, whatever the code's unit size. It ends with the view or at a zero unit.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace varur {

enum class CharCodeFormat : int {
  kShiftJis = 932,
  kGb2312 = 936,
  kUhc = 949,
  kBig5 = 950,
  kUtf16Le = 1200,
  kUtf16Be = 1201,
  kWindows1252 = 1252,
  kIso8859_15 = 32764,
  kAscii = 32765,  // Bytes stand for the code points 0 to 255.
  kUtf32Le = 32766,
  kUtf32Be = 32767,
  kUtf8 = 65001,
};

// 1, 2 or 4 bytes; -1 for a number that names no code.
int GetCodeUnitSize(CharCodeFormat code);

// The bytes that the first character takes, judged by its first unit alone; -1 when none can start with that unit.
int GetCharByteCount(std::string_view text, CharCodeFormat code);

struct DecodedChar {
  char32_t value = 0;    // The code point in the Unicode forms; lead byte * 256 + second byte in the others.
  std::size_t size = 0;  // In bytes.

  explicit operator bool() const { return value != 0; }
};

// The first character. False at the end of the text and where it is malformed or cut off.
DecodedChar ReadCharCode(std::string_view text, CharCodeFormat code);

// The same, and steps the text past it.
inline DecodedChar TakeCharCode(std::string_view& text, CharCodeFormat code) {
  const DecodedChar character = ReadCharCode(text, code);
  if (character) text.remove_prefix(character.size);
  return character;
}

struct EncodedChar {
  std::array<char, 6> bytes{};
  std::size_t size = 0;  // 0 when the code cannot express the value.

  std::string_view View() const { return {bytes.data(), size}; }
};

EncodedChar WriteCharCode(char32_t value, CharCodeFormat code);

// The same character's value in another code; 0 when it has none.
char32_t MapCharCode(char32_t value, CharCodeFormat from, CharCodeFormat to);

// These three stop at the first character that cannot be read.
std::u32string DecodeToCodeArray(std::string_view text, CharCodeFormat code);
std::size_t CountCharsByCode(std::string_view text, CharCodeFormat code);
// The byte offset of the character with this index; the character count itself gives the end of the text.
std::optional<std::size_t> CharOffsetAt(std::string_view text, CharCodeFormat code, std::size_t index);

// Wide text as text in kUtf16Le.
inline std::string_view Utf16Bytes(std::u16string_view text) {
  return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
}

}  // namespace varur
