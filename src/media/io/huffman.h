// The Huffman code of archives. A block holds the weights of the 256 byte values and then the coded bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "media/base/buffer.h"

namespace varur {

// Nothing when the block ends before it has given as many bytes as it promises, or memory runs out.
std::optional<Buffer> DecodeHuffmanBlock(std::span<const std::byte> block);

}  // namespace varur
