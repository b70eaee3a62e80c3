/*
 * Keeps a string's text, hash and cached conversions in step. Every change of text goes through
 * Clear or SetText, which recompute the hash and empty both caches, so that a later conversion
 * starts from the new text.
 */
#include "media/live2d/live2d_string.h"

#include <functional>
#include <string>

#include "media/text/convert.h"

namespace varur {
namespace {

// Runs from the last byte to the first in unsigned arithmetic, where overflow wraps. "ab" gives 98
// * 31 + 97 = 3135, and an empty text 0.
std::int32_t HashOf(std::string_view text) {
  std::uint32_t sum = 0;
  for (auto byte = text.rbegin(); byte != text.rend(); ++byte) sum = sum * 31 + static_cast<std::int8_t>(*byte);
  const auto hash = static_cast<std::int32_t>(sum);
  return hash == -1 ? -2 : hash;
}

}  // namespace

Live2DString& Live2DString::operator=(std::string_view text) {
  // A text taken from this string's own must outlive the clearing.
  const std::string_view own = Text();
  // The + 1 takes in the terminator. std::less orders even unrelated pointers, which a plain <
  // does not promise.
  if (!text.empty() && std::less_equal<>()(own.data(), text.data()) &&
      std::less<>()(text.data(), own.data() + own.size() + 1))
    return *this = std::string(text);
  // SetText ignores an empty text, so without this an assigned "" would leave the old one.
  Clear();
  SetText(text);
  return *this;
}

void Live2DString::Clear() {
  text_.Assign({});
  hash_ = HashOf(Text());
  charCodeText_ = {};
  wideText_ = {};
}

int Live2DString::SetText(std::string_view text) {
  if (text.empty()) return 0;
  const bool stored = text_.Assign(text);
  // Hashes what was stored, which is empty after a failed allocation.
  hash_ = HashOf(Text());
  charCodeText_ = {};
  wideText_ = {};
  return stored ? 0 : -1;
}

const char* Live2DString::GetCharCodeText() {
  return charCodeText_.Get([this] { return ConvertStringCode(Text(), CharCodeFormat::kUtf8, CurrentCharCode()); });
}

const char16_t* Live2DString::GetWideText() {
  return wideText_.Get([this] { return Utf8ToUtf16(Text()); });
}

// From the end, because ids tend to share their beginnings.
bool Live2DString::operator==(std::string_view text) const {
  return text.size() == Text().size() && std::equal(text.rbegin(), text.rend(), Text().rbegin());
}

}  // namespace varur
