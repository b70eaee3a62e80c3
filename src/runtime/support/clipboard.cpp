/*
 * Converts UTF-8 text to UTF-16 and passes on whether the clipboard took it.
 */
#include "runtime/support/clipboard.h"

#include "media/window/clipboard.h"
#include "runtime/support/text_encoding.h"

namespace kest {

bool CopyTextToClipboard(std::string_view text) {
  return !text.empty() && varur::PutClipboardWideText(Utf8ToWide(text));
}

}  // namespace kest
