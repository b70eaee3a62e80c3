/*
 * Turns bytes into the LZ, Huffman and text forms that the tests feed to the library. EncodeLz
 * walks the input once, asking MatchFinder for an earlier copy of what follows and writing either
 * a back reference or a literal. EncodeHuffman scales the byte counts, derives a code for each
 * byte value from them and stores those same scaled weights ahead of the coded bits. The two are
 * independent, so a caller may chain them by passing the result of one to the other.
 */
#include "support/archive_packer/encoders.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>

#include "media/base/bytes.h"

namespace test {
namespace {

using Bytes = std::span<const std::byte>;
using Counts = std::array<std::uint64_t, 256>;

Counts CountValues(Bytes bytes) {
  Counts counts{};
  for (const std::byte byte : bytes) ++counts[std::to_integer<int>(byte)];
  return counts;
}

constexpr std::size_t kShortestMatch = 4;
// WriteMatch has 13 bits for the length beyond the shortest match, so the limit is 4 + 8191. The
// distance less one must fit three bytes.
constexpr std::size_t kLongestMatch = 8195;
constexpr std::size_t kFarthestMatch = 1 << 24;

struct Match {
  std::size_t length = 0;
  std::size_t distance = 0;
};

// Chains the places at which the same four bytes begin.
class MatchFinder {
 public:
  explicit MatchFinder(Bytes bytes) : bytes_(bytes), latest_(1 << kHashBits, kNone), earlier_(bytes.size()) {}

  // Positions must be added in ascending order, and each only after Longest has been asked about
  // it, or it would find itself at distance 0. The last three places are left out because the hash
  // reads four bytes.
  void Add(std::size_t position) {
    if (position + kShortestMatch <= bytes_.size()) earlier_[position] = std::exchange(Latest(position), position);
  }

  Match Longest(std::size_t position) {
    Match best;
    const Bytes wanted = bytes_.subspan(position, std::min(kLongestMatch, bytes_.size() - position));
    if (wanted.size() < kShortestMatch) return best;
    std::size_t start = Latest(position);
    // The chain runs from newest to oldest, so distances only grow and the first one too far ends
    // the search. With the strict comparison below, the nearest of equally long matches wins,
    // which keeps the distance short.
    for (int tries = 0; tries < kMostTries && start != kNone && position - start <= kFarthestMatch; ++tries) {
      // A candidate may run on past `position` into the bytes being matched: in a run of equal
      // bytes, distance 1 covers the whole rest. Different bytes that share a hash slot merely
      // give a length below four, which EncodeLz rejects.
      const std::size_t length = std::ranges::mismatch(wanted, bytes_.subspan(start)).in1 - wanted.begin();
      if (length > best.length) best = {length, position - start};
      start = earlier_[start];
    }
    return best;
  }

 private:
  static constexpr int kHashBits = 15;
  static constexpr int kMostTries = 16;
  static constexpr std::size_t kNone = SIZE_MAX;

  std::size_t& Latest(std::size_t position) {
    return latest_[varur::LoadLittleEndian<std::uint32_t>(&bytes_[position]) * 2654435761u >> (32 - kHashBits)];
  }

  Bytes bytes_;
  std::vector<std::size_t> latest_;
  std::vector<std::size_t> earlier_;
};

// Length 40 at distance 300 is stored as 36 and 299. The code is 4 << 3 | 1 << 2 | 1 = 37,
// followed by 36 >> 5 = 1 and then 299 as 0x2B, 0x01.
void WriteMatch(varur::ByteWriter& out, Match match, std::uint8_t escape) {
  const std::size_t length = match.length - kShortestMatch;
  const std::size_t distance = match.distance - 1;
  const int distanceBytes = distance > 0xFFFF ? 3 : distance > 0xFF ? 2 : 1;
  const bool isLong = length > 31;
  const std::size_t code = (length & 31) << 3 | isLong << 2 | (distanceBytes - 1);

  out.Write<std::uint8_t>(escape);
  // A code equal to the escape would read as an escaped literal, so codes from there on move up by
  // one. The largest code is 254, so the result still fits a byte.
  out.Write<std::uint8_t>(code >= escape ? code + 1 : code);
  if (isLong) out.Write<std::uint8_t>(length >> 5);
  for (int i = 0; i < distanceBytes; ++i) out.Write<std::uint8_t>(distance >> 8 * i);
}

class BitWriter {
 public:
  enum Order { kHighBitFirst, kLowBitFirst };

  explicit BitWriter(Order order) : order_(order) {}

  void Put(bool bit) {
    const int place = count_++ % 8;
    if (place == 0) bytes.emplace_back();
    bytes.back() |= static_cast<std::byte>(bit << (order_ == kLowBitFirst ? place : 7 - place));
  }

  // The value's highest bit goes first in either order; the order decides only how bits fill a
  // byte.
  void Put(std::uint64_t value, int width) {
    while (width-- > 0) Put((value >> width & 1) != 0);
  }

  std::vector<std::byte> bytes;

 private:
  Order order_;
  std::size_t count_ = 0;
};

// Scaled to 16 bits, without letting a value that occurs drop to nothing.
Counts WeightsOf(Bytes bytes) {
  Counts weights = CountValues(bytes);
  const std::uint64_t largest = std::ranges::max(weights);
  if (largest <= 0xFFFF) return weights;
  // Rounds up: a count of 1 beside a largest of 100000 becomes 1, not 0, and the largest becomes
  // exactly 0xFFFF.
  for (std::uint64_t& weight : weights) weight = (weight * 0xFFFF + largest - 1) / largest;
  return weights;
}

// Joins the two lightest groups of values, the older first among equals, until one is left.
std::array<std::vector<bool>, 256> CodesFor(const Counts& weights) {
  struct Group {
    std::uint64_t weight;
    std::vector<int> values;
  };
  std::vector<Group> groups;
  // Values that do not occur take part too, with weight 0, so the shape of the tree depends on the
  // weights alone.
  for (int value = 0; value < 256; ++value) groups.push_back({weights[value], {value}});

  std::array<std::vector<bool>, 256> codes;
  while (groups.size() > 1) {
    Group joined{};
    for (const bool bit : {false, true}) {
      const auto lightest = std::ranges::min_element(groups, {}, &Group::weight);
      joined.weight += lightest->weight;
      for (const int value : lightest->values) {
        // Bits are gathered from the leaf towards the root, which is why the codes are reversed at
        // the end.
        codes[value].push_back(bit);
        joined.values.push_back(value);
      }
      // The first group has to go before the second search, or that search would find it again.
      groups.erase(lightest);
    }
    groups.push_back(std::move(joined));
  }
  for (auto& code : codes) std::reverse(code.begin(), code.end());
  return codes;
}

// Zero counts as one bit wide, since the header stores widths less one.
int WidthOf(std::uint64_t value) { return std::max<int>(1, std::bit_width(value)); }

std::string Base64(Bytes bytes) {
  constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t start = 0; start < bytes.size(); start += 3) {
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - start);
    unsigned group = 0;
    for (std::size_t i = 0; i < count; ++i) group |= std::to_integer<unsigned>(bytes[start + i]) << (16 - 8 * i);
    // A group of n bytes gives n + 1 digits and no "=" padding, so a single byte 0x4D becomes
    // "TQ".
    for (std::size_t i = 0; i <= count; ++i) text += kDigits[group >> (18 - 6 * i) & 63];
  }
  return text;
}

}  // namespace

std::vector<std::byte> EncodeLz(Bytes bytes) {
  const Counts counts = CountValues(bytes);
  // The rarest value serves as escape, because each literal of that value costs two bytes.
  const auto escape = static_cast<std::uint8_t>(std::ranges::min_element(counts) - counts.begin());
  varur::ByteWriter out;
  out.Write<std::uint32_t>(bytes.size());
  out.Write<std::uint32_t>(0);
  out.Write<std::uint8_t>(escape);

  MatchFinder finder(bytes);
  for (std::size_t position = 0; position < bytes.size();) {
    Match match = finder.Longest(position);
    if (match.length >= kShortestMatch) {
      WriteMatch(out, match, escape);
    } else {
      match.length = 1;
      const auto literal = std::to_integer<std::uint8_t>(bytes[position]);
      out.Write<std::uint8_t>(literal);
      if (literal == escape) out.Write<std::uint8_t>(literal);
    }
    // Positions inside a match are added as well, so that later matches can begin there.
    for (std::size_t i = 0; i < match.length; ++i) finder.Add(position++);
  }
  // The second field was only reserved above; it receives the whole length, header included.
  out.Patch<std::uint32_t>(4, out.Position());
  return out.Release();
}

std::vector<std::byte> EncodeHuffman(Bytes bytes) {
  const Counts weights = WeightsOf(bytes);
  const auto codes = CodesFor(weights);
  BitWriter body(BitWriter::kLowBitFirst);
  for (const std::byte byte : bytes) {
    for (const bool bit : codes[std::to_integer<int>(byte)]) body.Put(bit);
  }

  BitWriter header(BitWriter::kHighBitFirst);
  for (const std::size_t size : {bytes.size(), body.bytes.size()}) {
    header.Put(WidthOf(size) - 1, 6);
    header.Put(size, WidthOf(size));
  }
  int previous = 0;
  for (const int weight : weights) {
    const int step = weight - std::exchange(previous, weight);
    // A step has at most 16 bits, so one to eight pairs fit the three-bit field. A step of -20
    // needs five bits, hence three pairs: it is written as 2, a set sign bit and 20 in six bits.
    const int bitPairs = (WidthOf(std::abs(step)) + 1) / 2;
    header.Put(bitPairs - 1, 3);
    header.Put(step < 0);
    header.Put(std::abs(step), 2 * bitPairs);
  }

  varur::ByteWriter block;
  block.Append(header.bytes);
  block.Append(body.bytes);
  return block.Release();
}

std::string EncodeResourceText(Bytes bytes) {
  varur::ByteWriter size;
  size.Write<std::uint32_t>(bytes.size());
  // The size is encoded by itself and takes six digits, so the content starts a fresh group.
  return Base64(size.Bytes()) + Base64(bytes);
}

}  // namespace test
