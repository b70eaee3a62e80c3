// A clipboard that only this process sees.
#include "media/window/clipboard.h"

namespace varur {
namespace {

std::optional<std::u16string> contents;

}  // namespace

std::optional<std::u16string> ReadClipboardWideText() { return contents; }

bool PutClipboardWideText(std::u16string_view text) {
  contents = text;
  return true;
}

}  // namespace varur
