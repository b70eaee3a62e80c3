// The cipher of archives: a seven-byte key, derived from a text, is laid over the bytes again and again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace varur {

using ArchiveKey = std::array<std::byte, 7>;

// The text that an archive's keys are derived from: the first 63 bytes of `text`, or the build's default.
std::string ArchiveKeyString(std::optional<std::string_view> text);

ArchiveKey ArchiveDeriveKey(std::string_view text);

// Enciphers and deciphers alike. `phase` is the place of the first byte in its run, so a run may be done in pieces.
void ArchiveXorCrypt(std::span<std::byte> bytes, std::uint64_t phase, const ArchiveKey& key);

std::uint32_t ComputeCrc32(std::span<const std::byte> bytes);

}  // namespace varur
