// Hands the game's text to other programs.
#pragma once

#include <string_view>

namespace kest {

// False, with the clipboard untouched, when the text is empty or the clipboard is busy.
bool CopyTextToClipboard(std::string_view text);

}  // namespace kest
