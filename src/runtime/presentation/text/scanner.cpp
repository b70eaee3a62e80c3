/*
 * Walks a text from front to back and lists the escapes that MatchEscape recognises. Each step
 * passes an escape's spelling, a whole compiled chunk or one character, which is why arguments are
 * scanned as well.
 */
#include "runtime/presentation/text/scanner.h"

#include "runtime/support/text_chunks.h"

namespace kest {
namespace {

// Every spelling in the table begins with one of these; one that did not would never be found.
constexpr std::string_view kEscapeInitials = "\\<\r";

bool NeedsTextAfterBracket(const Escape& escape) { return escape.spelling == "\\v[" || escape.spelling == "\\pic["; }

// A backslash before the first letter of some escape is not an escape of its own, even when the rest does not follow.
const Escape* MatchEscape(std::string_view text) {
  if (!kEscapeInitials.contains(text[0])) return nullptr;
  const Escape* single = nullptr;
  bool begunLikeAnother = false;
  for (const Escape& escape : AllEscapes()) {
    if (!text.starts_with(escape.spelling.substr(0, 2))) continue;
    if (escape.spelling.size() == 1) {
      single = &escape;
    } else if (text.starts_with(escape.spelling) && !(text == escape.spelling && NeedsTextAfterBracket(escape))) {
      return &escape;
    } else {
      begunLikeAnother = true;
    }
  }
  // So \c5 is no escape, as it begins like \c[, while the backslash of \q is one.
  return begunLikeAnother ? nullptr : single;
}

bool IsVariable(const Escape& escape) {
  return escape.value != TextValue::kNone && escape.value != TextValue::kPictureName;
}

}  // namespace

std::vector<ScannedEscape> ScanTextControlCodes(std::string_view text, ScanFor wanted) {
  std::vector<ScannedEscape> found;
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view rest = text.substr(at);
    if (const Escape* const escape = MatchEscape(rest)) {
      if (wanted == ScanFor::kEverything || IsVariable(*escape)) found.push_back({escape, at});
      at += escape->spelling.size();
    } else {
      // Digit bytes of a chunk can equal '<' (60), so it is skipped whole.
      at += rest[0] == kChunkMark ? LeadingChunk(rest).size() : LeadingCharacterSize(rest);
    }
  }
  return found;
}

}  // namespace kest
