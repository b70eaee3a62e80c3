#include "runtime/presentation/text/code_conversions.h"

#include "runtime/presentation/text/text_codes.h"
#include "runtime/support/text_chunks.h"
#include "runtime/support/text_operations.h"

namespace kest {
namespace {

constexpr TextCode kLastOldCode = TextCode::kInstantOn;
constexpr std::size_t kSizeOfDroppedCodes = 6;

// Removes up to `size` bytes from the front of `text`, and returns them.
std::string_view Take(std::string_view& text, std::size_t size) {
  const std::string_view taken = text.substr(0, size);
  text.remove_prefix(taken.size());
  return taken;
}

// Copies the plain text, and has `convert(rest)` take each code off the front of the rest and return its replacement.
std::string ConvertCodes(std::string_view text, auto convert) {
  std::string converted;
  while (true) {
    converted += Take(text, text.find(kChunkMark));
    if (text.empty()) return converted;
    // The callback must take at least one byte off the rest, or the loop would meet the same mark
    // for ever.
    converted += convert(text);
  }
}

const Escape* FindOldEscape(char codeByte) {
  const auto code = static_cast<TextCode>(codeByte);
  if (code > kLastOldCode) return nullptr;
  return FindEscape(code == TextCode::kSharpIcon ? TextCode::kBackslash : code);
}

}  // namespace

std::string UpgradeOldTextCodes(std::string_view text) {
  return ConvertCodes(text, [](std::string_view& rest) {
    constexpr std::size_t kOldHeadSize = 2;
    const Escape* const escape = rest.size() < kOldHeadSize ? nullptr : FindOldEscape(rest[1]);
    // Only the mark is passed on, and scanning resumes at the byte behind it.
    if (!escape) return std::string(Take(rest, 1));

    Take(rest, kOldHeadSize);
    // An old code is one byte shorter than its present form. With a compiled size of 6, the 2 old
    // head bytes become 3, and the 3 bytes after them are copied.
    std::string code = EncodeTextCode(escape->code).substr(0, kOldHeadSize + 1);
    return code += Take(rest, escape->CompiledSize() - code.size());
  });
}

std::string DecompileTextCodes(std::string_view text) {
  return ConvertCodes(text, [](std::string_view& rest) {
    const CompiledCode code = ReadTextCode(rest);
    const std::string_view chunk = Take(rest, code.size);
    const Escape* const escape = FindEscape(code.code);
    if (!escape) return chunk;
    if (escape->number.digits == 0) return escape->spelling;
    // Among known codes with a number, the compiled size alone decides which ones go.
    return chunk.size() == kSizeOfDroppedCodes ? std::string_view() : chunk;
  });
}

std::string RestoreBackslashCodes(std::string_view text) {
  return ReplaceAll(text, EncodeTextCode(TextCode::kBackslash), "\\");
}

}  // namespace kest
