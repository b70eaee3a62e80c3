/*
 * Turns the bytes of a CANDIDATELIST into texts and a selected index; each entry of its offset
 * table leads to a separate read of a zero-terminated text.
 */
#include <algorithm>

#include "media/base/bytes.h"
#include "media/text_entry/ime.h"

namespace varur {
namespace {

std::optional<std::u16string> TerminatedTextAt(std::span<const std::byte> list, std::size_t offset) {
  // An offset past the end is cut to the size, as subspan needs; the reader then finds no bytes
  // and the result is nothing.
  ByteReader reader(list.subspan(std::min(offset, list.size())));
  std::u16string text;
  while (const auto unit = reader.Read<std::uint16_t>()) text += static_cast<char16_t>(unit);
  return reader.Failed() ? std::nullopt : std::optional(text);
}

}  // namespace

std::optional<ImeCandidates> ParseCandidateList(std::span<const std::byte> list) {
  ByteReader reader(list);
  reader.Skip(8);  // size and style
  const auto count = reader.Read<std::uint32_t>();
  const auto selection = reader.Read<std::uint32_t>();
  reader.Skip(8);  // the IME's own paging

  ImeCandidates candidates{.selection = selection < count ? selection : 0};
  // Checking for failure here stops a huge count at the end of the bytes.
  while (candidates.texts.size() < count && !reader.Failed()) {
    auto text = TerminatedTextAt(list, reader.Read<std::uint32_t>());
    if (!text) return std::nullopt;
    candidates.texts.push_back(ToTracked(*text));
  }
  return reader.Failed() ? std::nullopt : std::optional(std::move(candidates));
}

}  // namespace varur
