/*
 * Handles UTF-8 as plain bytes, which works because every byte of a multi-byte character is 0x80
 * or above and cannot be taken for ASCII. The two cutting functions return views into the caller's
 * text, which must outlive them.
 */
#include "runtime/support/text_operations.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "runtime/support/platform.h"

namespace kest {
namespace {

bool ContinuesCharacter(char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace
namespace {

constexpr std::string_view kLettersAndDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kPlainUrlPunctuation = "&*-.=_";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

}  // namespace

std::string ReplaceAll(std::string_view text, std::string_view search, std::string_view replacement) {
  // An empty search text would match at the front for ever.
  if (search.empty()) return std::string(text);
  std::string replaced;
  for (auto match = text.find(search); match != text.npos; match = text.find(search)) {
    replaced.append(text.substr(0, match)).append(replacement);
    text.remove_prefix(match + search.size());
  }
  return replaced += text;
}

// Steps back while the first byte left out continues a character: a limit of 4 on "あい" (3 + 3
// bytes) gives "あ".
std::string_view LeadingCharacters(std::string_view text, std::size_t maxBytes) {
  while (maxBytes > 0 && maxBytes < text.size() && ContinuesCharacter(text[maxBytes])) --maxBytes;
  return text.substr(0, maxBytes);
}

// Here the cut moves forward: a limit of 4 on "あい" first keeps the last byte of "あ", then drops it
// and leaves "い".
std::string_view TrailingCharacters(std::string_view text, std::size_t maxBytes) {
  if (text.size() > maxBytes) text.remove_prefix(text.size() - maxBytes);
  while (!text.empty() && ContinuesCharacter(text.front())) text.remove_prefix(1);
  return text;
}

std::string ToLowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  }
  return lower;
}

int TextToInt(std::string_view text) {
  using Limits = std::numeric_limits<int>;
  // The copy supplies the terminating zero that `strtoll` needs. "99999999999" comes out as
  // 2147483647, and text without digits as 0.
  const long long value = std::strtoll(std::string(text).c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long long>(value, Limits::min(), Limits::max()));
}

std::string EncodeBase64(std::span<const std::byte> bytes) { return platform::EncodeBase64(bytes).value_or(""); }

std::string UrlEncode(std::string_view text) {
  std::string encoded;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (kLettersAndDigits.contains(c) || kPlainUrlPunctuation.contains(c)) {
      encoded += c;
    } else if (c == ' ') {
      encoded += '+';
    } else {
      // 0xE3 becomes "%E3". "%" itself is escaped too, so text that is already encoded would be
      // encoded twice.
      encoded += {'%', kHexDigits[byte >> 4], kHexDigits[byte & 15]};
    }
  }
  return encoded;
}

}  // namespace kest
