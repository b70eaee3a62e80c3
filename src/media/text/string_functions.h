// The string functions that must know where characters begin, and numbers as text. For those that work unit by unit
// (length, copy, append, compare, find) the standard strings serve. Only the letters A to Z have a case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "media/text/char_code.h"

namespace varur {

// The byte offset of the first character with this value. Never matches the second byte of a character.
std::optional<std::size_t> StrChrByCode(CharCodeFormat code, std::string_view text, char32_t value);

// -1, 0 or 1, ignoring case. Of two different characters the one with fewer bytes sorts first; the end of a text is a
// character of one unit, and what cannot be read one of none.
int StrICmpByCode(CharCodeFormat code, std::string_view a, std::string_view b);
int StrICmpW(std::u16string_view a, std::u16string_view b);

// In the one-byte codes the walk moves on by at most two bytes after a character, so a letter among the later bytes of
// a longer UTF-8 character changes too.
std::string StrUprByCode(CharCodeFormat code, std::string_view text);
std::string StrLwrByCode(CharCodeFormat code, std::string_view text);
std::u16string StrUprW(std::u16string_view text);
std::u16string StrLwrW(std::u16string_view text);

// White space, an optional sign, then decimal digits; 0 without digits. The first saturates. The second wraps, and
// gives -1 for 256 digits or more.
int StrToIntByCode(CharCodeFormat code, std::string_view text);
std::int64_t StrToInt64ByCode(CharCodeFormat code, std::string_view text);

// The radix is from 2 to 36; digits above 9 are lower-case letters.
std::string IntToStrByCode(CharCodeFormat code, int value, int radix = 10);
std::u16string IntToStrW(int value, int radix = 10);

}  // namespace varur
