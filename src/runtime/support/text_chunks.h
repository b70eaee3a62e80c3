// Looks into compiled message text, where a control code is a chunk: a mark, a length byte L, and L - 1 further bytes
// of which the first is the code.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kest {

inline constexpr char kChunkMark = '\x01';

// The chunk that `text` begins with, cut short if the text is.
constexpr std::string_view LeadingChunk(std::string_view text) {
  return text.size() < 2 ? text : text.substr(0, static_cast<unsigned char>(text[1]) + 1);
}

// The first match at or after `start`, or npos. A search text of up to three bytes does not match inside chunks.
std::size_t FindInCompiledText(std::string_view text, std::string_view search, std::size_t start = 0);

// What the player would read: no control codes, ruby readings or picture names.
std::string CompiledTextToPlain(std::string_view text);

}  // namespace kest
