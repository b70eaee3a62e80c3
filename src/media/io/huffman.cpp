#include "media/io/huffman.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

namespace varur {
namespace {

// Nodes below kLeafCount are the byte values; the others are numbered as they are made, the root last.
using Node = std::uint16_t;
constexpr Node kLeafCount = 256;
constexpr Node kRoot = 2 * kLeafCount - 2;

using Weights = std::array<std::uint16_t, kLeafCount>;

// The header's bits run from the top of each byte down. Past the end they are zeros.
class HeaderBits {
 public:
  explicit HeaderBits(std::span<const std::byte> bytes) : bytes_(bytes) {}

  std::uint64_t ReadBits(std::uint64_t count) {
    std::uint64_t value = 0;
    for (; count != 0; --count, ++position_) {
      const std::byte byte = position_ / 8 < bytes_.size() ? bytes_[position_ / 8] : std::byte{};
      value = value << 1 | (std::to_integer<unsigned>(byte) >> (7 - position_ % 8) & 1);
    }
    return value;
  }

  std::uint64_t ReadSize() { return ReadBits(ReadBits(6) + 1); }
  std::size_t BytesBegun() const { return (position_ + 7) / 8; }

 private:
  std::span<const std::byte> bytes_;
  std::size_t position_ = 0;
};

// Each weight is stored as its difference from the one before.
Weights ReadWeights(HeaderBits& bits) {
  Weights weights;
  std::uint16_t weight = 0;
  for (Node value = 0; value < kLeafCount; ++value) {
    const std::uint64_t width = (bits.ReadBits(3) + 1) * 2;
    const bool falls = bits.ReadBits(1) != 0 && value != 0;
    const std::uint64_t step = bits.ReadBits(width);
    weights[value] = weight = static_cast<std::uint16_t>(falls ? weight - step : weight + step);
  }
  return weights;
}

// The coded bits run from the bottom of each byte up. Past the end they are zeros.
class CodedBits {
 public:
  explicit CodedBits(std::span<const std::byte> bytes) : bytes_(bytes) {}

  unsigned Peek(int count) {
    for (; held_ < count; held_ += 8, ++next_) {
      if (next_ < bytes_.size()) window_ |= std::to_integer<std::uint32_t>(bytes_[next_]) << held_;
    }
    return window_ & ((1u << count) - 1);
  }

  void Drop(int count) {
    window_ >>= count;
    held_ -= count;
  }

  bool RanPastEnd() const { return next_ - held_ / 8 > bytes_.size(); }

 private:
  std::span<const std::byte> bytes_;
  std::size_t next_ = 0;
  std::uint32_t window_ = 0;
  int held_ = 0;
};

class Tree {
 public:
  explicit Tree(const Weights& weights) {
    JoinLightestNodes(weights);
    for (unsigned bits = 0; bits < shortcuts_.size(); ++bits) {
      Shortcut& shortcut = shortcuts_[bits];
      for (; shortcut.length < kShortcutBits && shortcut.node >= kLeafCount; ++shortcut.length) {
        shortcut.node = children_[shortcut.node][bits >> shortcut.length & 1];
      }
    }
  }

  std::byte Decode(CodedBits& bits) const {
    auto [node, length] = shortcuts_[bits.Peek(kShortcutBits)];
    for (bits.Drop(length); node >= kLeafCount; bits.Drop(1)) node = children_[node][bits.Peek(1)];
    return static_cast<std::byte>(node);
  }

 private:
  // Where the next few bits lead from the root, and how many of them that takes.
  static constexpr int kShortcutBits = 9;
  struct Shortcut {
    Node node = kRoot;
    std::uint8_t length = 0;
  };

  // Among equal weights the lower node comes first; the encoder's tree depends on that.
  void JoinLightestNodes(const Weights& weights) {
    using Weighted = std::pair<std::uint32_t, Node>;
    std::priority_queue<Weighted, std::vector<Weighted>, std::greater<>> parentless;
    for (Node leaf = 0; leaf < kLeafCount; ++leaf) parentless.emplace(weights[leaf], leaf);

    for (Node parent = kLeafCount; parent <= kRoot; ++parent) {
      std::uint32_t weight = 0;
      for (Node& child : children_[parent]) {
        weight += parentless.top().first;
        child = parentless.top().second;
        parentless.pop();
      }
      parentless.emplace(weight, parent);
    }
  }

  std::array<std::array<Node, 2>, kRoot + 1> children_{};
  std::array<Shortcut, 1 << kShortcutBits> shortcuts_;
};

// What comes before the coded bits.
struct BlockHeader {
  std::uint64_t size;  // Decoded.
  Weights weights;
  std::span<const std::byte> coded;
};

std::optional<BlockHeader> ReadBlockHeader(std::span<const std::byte> block) {
  HeaderBits header(block);
  const std::uint64_t size = header.ReadSize();
  header.ReadSize();  // The packed size, which decoding does not need.
  const Weights weights = ReadWeights(header);
  if (header.BytesBegun() > block.size()) return std::nullopt;
  return BlockHeader{size, weights, block.subspan(header.BytesBegun())};
}

// Nothing when the coded bits run out first.
std::optional<Buffer> Decode(const BlockHeader& block, std::size_t size) {
  Buffer decoded;
  if (!decoded.Allocate(size)) return std::nullopt;
  const Tree tree(block.weights);
  CodedBits bits(block.coded);
  for (std::byte& byte : decoded) byte = tree.Decode(bits);
  if (bits.RanPastEnd()) return std::nullopt;
  return decoded;
}

}  // namespace

std::optional<Buffer> DecodeHuffmanBlock(std::span<const std::byte> block) {
  const auto header = ReadBlockHeader(block);
  // Every byte takes at least a bit, which bounds what a damaged size can make us allocate.
  if (!header || header->size > std::uint64_t{header->coded.size()} * 8 || !std::in_range<std::size_t>(header->size))
    return std::nullopt;
  return Decode(*header, static_cast<std::size_t>(header->size));
}

std::optional<Buffer> DecodeHuffmanHead(std::span<const std::byte> block, std::size_t count) {
  const auto header = ReadBlockHeader(block);
  if (!header) return std::nullopt;
  return Decode(*header, static_cast<std::size_t>(std::min<std::uint64_t>(header->size, count)));
}

}  // namespace varur
