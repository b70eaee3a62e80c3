// The Huffman code of archives. A block holds the weights of the 256 byte values and then the coded bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "media/base/buffer.h"

namespace varur {

// Nothing when the block ends before it has given as many bytes as it promises, or memory runs out.
std::optional<Buffer> DecodeHuffmanBlock(std::span<const std::byte> block);

// The first `count` bytes that the block decodes to, or all when it promises fewer. Nothing when they are cut off.
std::optional<Buffer> DecodeHuffmanHead(std::span<const std::byte> block, std::size_t count);

}  // namespace varur
