#include "media/io/cipher.h"

#include <tuple>

#include "media/base/bytes.h"

namespace varur {
namespace {

constexpr std::string_view kDefaultKeyString = KEST_DEFAULT_ARCHIVE_KEY;
constexpr std::size_t kLongestKeyString = 63;
constexpr std::size_t kShortestKeyText = 4;

constexpr auto kCrcTable = [] {
  constexpr std::uint32_t kReflectedPolynomial = 0xEDB88320;
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t value = 0; value < table.size(); ++value) {
    std::uint32_t crc = value;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? kReflectedPolynomial : 0);
    table[value] = crc;
  }
  return table;
}();

std::uint32_t CrcOfEverySecondByte(std::string_view text, std::size_t first) {
  std::string picked;
  for (std::size_t i = first; i < text.size(); i += 2) picked += text[i];
  return ComputeCrc32(AsBytes(picked));
}

}  // namespace

std::string ArchiveKeyString(std::optional<std::string_view> text) {
  const std::string_view chosen = text.value_or(kDefaultKeyString).substr(0, kLongestKeyString);
  return std::string(chosen.substr(0, chosen.find('\0')));
}

ArchiveKey ArchiveDeriveKey(std::string_view text) {
  std::string joined(text);
  if (joined.size() < kShortestKeyText) joined += kDefaultKeyString;

  const std::uint64_t bits = CrcOfEverySecondByte(joined, 0) | std::uint64_t{CrcOfEverySecondByte(joined, 1)} << 32;
  ArchiveKey key;
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::byte>(bits >> (8 * i));
  return key;
}

void ArchiveXorCrypt(std::span<std::byte> bytes, std::uint64_t phase, const ArchiveKey& key) {
  // Sixteen keys in a row fill whole vector registers and leave the phase where it was.
  constexpr std::size_t kStride = 16 * std::tuple_size_v<ArchiveKey>;
  std::array<std::byte, kStride> pad;
  const auto firstKeyByte = static_cast<std::size_t>(phase % key.size());
  for (std::size_t i = 0; i < kStride; ++i) pad[i] = key[(firstKeyByte + i) % key.size()];

  for (; bytes.size() >= kStride; bytes = bytes.subspan(kStride)) {
#pragma GCC unroll 7
    for (std::size_t i = 0; i < kStride; ++i) bytes[i] ^= pad[i];
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= pad[i];
}

std::uint32_t ComputeCrc32(std::span<const std::byte> bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const std::byte byte : bytes) crc = (crc >> 8) ^ kCrcTable[(crc ^ std::to_integer<std::uint32_t>(byte)) & 0xFF];
  return ~crc;
}

}  // namespace varur
