// The library's LZ code, in which archive members and embedded resources are packed.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "media/base/buffer.h"

namespace varur {

// The size that a block says it decodes to. Nothing when it is cut off, or too short to yield that much.
std::optional<std::size_t> LzDecodedSize(std::span<const std::byte> block);

// Fails unless the block is sound and fills the destination exactly. Bytes after the block are ignored.
[[nodiscard]] bool DecompressLz(std::span<const std::byte> block, std::span<std::byte> destination);
std::optional<Buffer> DecompressLz(std::span<const std::byte> block);

}  // namespace varur
