/*
 * Decodes Base64 text in two runs of Decode, first for the size and then for the bytes it
 * promises.
 */
#include "media/io/resource_text.h"

#include <array>
#include <cstdint>

#include "media/base/bytes.h"

namespace varur {
namespace {

// Four bytes are 32 bits and need six characters. The 4 spare bits are dropped, and the data
// starts on a fresh character.
constexpr std::size_t kSizeCharacters = 6;

constexpr auto kCharacterValues = [] {
  constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::array<std::uint8_t, 256> values{};
  for (std::size_t value = 0; value < kAlphabet.size(); ++value)
    values[static_cast<unsigned char>(kAlphabet[value])] = static_cast<std::uint8_t>(value);
  return values;
}();

// The text must have characters enough for the destination.
void Decode(std::string_view text, std::span<std::byte> destination) {
  auto character = text.begin();
  unsigned bits = 0;
  int held = 0;
  for (std::byte& byte : destination) {
    // "TW" holds 19 and 22, which makes 1238 with 12 bits held. The byte is 1238 >> 4, or 77, and
    // 4 bits wait for the next.
    for (; held < 8; held += 6) bits = bits << 6 | kCharacterValues[static_cast<unsigned char>(*character++)];
    held -= 8;
    byte = static_cast<std::byte>(bits >> held);
  }
}

}  // namespace

std::optional<Buffer> DecodeBase64Resource(std::string_view text) {
  if (text.size() < kSizeCharacters) return std::nullopt;
  std::array<std::byte, sizeof(std::uint32_t)> sizeField;
  Decode(text, sizeField);
  const auto size = LoadLittleEndian<std::uint32_t>(sizeField.data());

  text.remove_prefix(kSizeCharacters);
  Buffer decoded;
  // Four characters cover 3 bytes. Characters beyond the stated size are ignored.
  if (size > std::uint64_t{text.size()} * 6 / 8 || !decoded.Allocate(size)) return std::nullopt;
  Decode(text, decoded);
  return decoded;
}

}  // namespace varur
