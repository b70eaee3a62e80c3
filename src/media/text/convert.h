// Converts whole texts between character codes.
//
// A conversion ends at a zero unit and at the first malformed character. A character that the destination code lacks
// is dropped, never replaced.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "media/text/char_code.h"
#include "media/text/current_code.h"

namespace varur {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

std::u16string ToUtf16(std::string_view text, CharCodeFormat from = CurrentCharCode());
std::string FromUtf16(std::u16string_view text, CharCodeFormat to = CurrentCharCode());

// The bytes of the text in another code, without a terminator.
std::string ConvertStringCode(std::string_view text, CharCodeFormat from, CharCodeFormat to);

// Fills a fixed field with as much as fits before a terminator. Returns the bytes written with the terminator, or 0
// when not even that fits.
std::size_t ConvertStringCode(std::string_view text, CharCodeFormat from, std::span<char> field, CharCodeFormat to);

}  // namespace varur
