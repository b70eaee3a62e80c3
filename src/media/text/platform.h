// What the text functions ask of the operating system.
#pragma once

#include <string_view>

namespace varur::platform {

int OemCodePage();

// The first UTF-16 unit of one character of a code page; 0 when the bytes are not a character there.
char16_t DecodeCodePageChar(int codePage, std::string_view bytes);

}  // namespace varur::platform
