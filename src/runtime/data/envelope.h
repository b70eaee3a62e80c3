// The 20-byte header, the scrambling and the byte sum that every data and save file shares (docs/formats.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include "runtime/data/field_buffer.h"

namespace kest {

enum class FileKind : std::uint8_t {
  kBasicData = 1,
  kDatabaseTypes,
  kDatabaseRows,
  kCommonEventList,
  kCommonEvent,
  kTileSets,
  kMap,
  kArchiveKey,
  kSave,
};

enum class FileFault { kMissing, kDamaged, kNewer };

// The layout version that this program writes, and the newest that it reads.
inline constexpr int kLayoutVersion = 1;
inline constexpr std::size_t kEnvelopeHeaderSize = 20;
inline constexpr std::size_t kMaxDataFileSize = std::size_t{128} << 20;

// Its own inverse. It keeps a game's secrets from a text editor, and is no cipher.
void ScrambleDataBuffer(std::span<std::byte> bytes, std::uint32_t seeds);

std::vector<std::byte> SealEnvelope(FileKind kind, std::span<const std::byte> body);

// A reading pass over the unscrambled body, whose format is the file's layout version.
std::expected<FieldBuffer, FileFault> OpenEnvelope(FileKind kind, std::span<const std::byte> file);

}  // namespace kest
