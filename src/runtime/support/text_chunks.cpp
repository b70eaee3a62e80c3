#include "runtime/support/text_chunks.h"

namespace kest {
namespace {

// The codes that stand for text, or that are followed by text which is not shown.
constexpr char kBackslashCode = 1;
constexpr char kRubyCode = 9;
constexpr char kImageCode = 23;
constexpr char kScaledImageCode = 34;

// Removes the text up to and including `end`, and returns what stood before it. Without an `end` that is all of it.
std::string_view TakeThrough(std::string_view& text, char end) {
  const auto taken = text.substr(0, text.find(end));
  text.remove_prefix(taken.size());
  if (!text.empty()) text.remove_prefix(1);
  return taken;
}

}  // namespace

std::size_t FindInCompiledText(std::string_view text, std::string_view search, std::size_t start) {
  constexpr std::size_t kLongestShortSearch = 3;

  if (search.empty()) return text.npos;
  if (search.size() > kLongestShortSearch || search[0] == kChunkMark) return text.find(search, start);
  for (std::size_t at = start; at < text.size();) {
    const auto rest = text.substr(at);
    if (rest.starts_with(search)) return at;
    at += rest[0] == kChunkMark ? LeadingChunk(rest).size() : 1;
  }
  return text.npos;
}

std::string CompiledTextToPlain(std::string_view text) {
  std::string plain;
  for (auto mark = text.find(kChunkMark); mark != text.npos; mark = text.find(kChunkMark)) {
    plain += text.substr(0, mark);
    const auto chunk = LeadingChunk(text.substr(mark));
    text.remove_prefix(mark + chunk.size());
    switch (chunk.size() > 2 ? chunk[2] : 0) {
      case kBackslashCode: plain += '\\'; break;
      case kRubyCode: plain += TakeThrough(text, ','); [[fallthrough]];
      case kImageCode:
      case kScaledImageCode: TakeThrough(text, ']'); break;
    }
  }
  return plain += text;
}

}  // namespace kest
