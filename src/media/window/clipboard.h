// Text on the system's clipboard. For the main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varur {

// Nothing when the clipboard is busy or holds no text.
std::optional<std::u16string> ReadClipboardWideText();

// False when the clipboard is busy or refuses the text.
bool PutClipboardWideText(std::u16string_view text);

}  // namespace varur
