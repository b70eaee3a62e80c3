/*
 * Unpacks escape-coded LZ blocks. ReadBlock checks the header and cuts out the tokens, then
 * Decoder walks them with one input and one output cursor, taking literals in whole chunks and the
 * rest token by token. Chunks may write beyond the output cursor but stay inside the destination,
 * and later output overwrites the excess. Success means that the tokens ran out with the
 * destination exactly full; after a failure it may be partly written.
 */
#include "media/io/lz.h"

#include <emmintrin.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "media/base/bytes.h"

namespace varur {
namespace {

// A block is a header, then literal bytes and matches. A match is the escape byte, a code byte, perhaps a second
// length byte, and one to three bytes of distance. The escape byte twice over stands for itself.
constexpr std::size_t kHeaderSize = 9;
constexpr std::size_t kShortestMatch = 4;
constexpr std::size_t kLongestMatch = (1 << 13) - 1 + kShortestMatch;
// The fewest bytes that can code the longest match: escape, code, second length byte and one
// distance byte.
constexpr std::size_t kLongestMatchTokenSize = 4;
constexpr unsigned kDistanceSizeMask = 0b011;
constexpr unsigned kHasSecondLengthByte = 0b100;
constexpr std::size_t kLargestDistanceSize = 3;

// Away from the ends of the buffers, bytes move in chunks that may run past what is wanted.
constexpr std::size_t kChunk = sizeof(__m128i);

struct Block {
  std::size_t decodedSize;
  std::uint8_t escape;
  std::span<const std::byte> tokens;
};

std::optional<Block> ReadBlock(std::span<const std::byte> bytes) {
  ByteReader reader(bytes);
  const auto decodedSize = reader.Read<std::uint32_t>();
  const auto storedSize = reader.Read<std::uint32_t>();
  const auto escape = reader.Read<std::uint8_t>();
  // The stored size counts the header, so a smaller one would wrap in the subtraction below.
  if (storedSize < kHeaderSize) return std::nullopt;
  const auto tokens = reader.Take(storedSize - kHeaderSize);
  // No token yields more per byte than a longest match, so four token bytes can promise at most
  // 8195 bytes. A larger claim is refused here, before DecompressLz allocates for it.
  if (reader.Failed() || decodedSize > std::uint64_t{tokens.size()} * kLongestMatch / kLongestMatchTokenSize) {
    return std::nullopt;
  }
  return Block{decodedSize, escape, tokens};
}

class Decoder {
 public:
  Decoder(const Block& block, std::span<std::byte> destination)
      : in_(block.tokens.data()),
        inEnd_(in_ + block.tokens.size()),
        outStart_(destination.data()),
        out_(outStart_),
        outEnd_(out_ + destination.size()),
        escape_(block.escape) {}

  bool Run() {
    while (in_ != inEnd_) {
      CopyLiteralChunks();
      if (in_ != inEnd_ && !DecodeToken()) return false;
    }
    return out_ == outEnd_;
  }

 private:
  std::size_t InputLeft() const { return inEnd_ - in_; }
  std::size_t RoomLeft() const { return outEnd_ - out_; }
  unsigned Next() { return std::to_integer<unsigned>(*in_++); }

  void CopyLiteralChunks() {
    const __m128i escapes = _mm_set1_epi8(static_cast<char>(escape_));
    while (InputLeft() >= kChunk && RoomLeft() >= kChunk) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in_));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out_), chunk);
      const unsigned escapeBits = _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, escapes));
      // Bit 16 is a sentinel: a chunk without an escape counts 16 literals. With the first escape
      // at byte 5 the count is 5, which leaves the input on the escape for DecodeToken.
      const std::size_t literals = std::countr_zero(escapeBits | 1u << kChunk);
      in_ += literals;
      out_ += literals;
      if (escapeBits != 0) return;
    }
  }

  bool DecodeToken() {
    const unsigned first = Next();
    if (first != escape_) return Put(first);
    if (InputLeft() == 0) return false;
    const unsigned code = Next();
    if (code == escape_) return Put(code);
    // A code byte equal to the escape would read as a literal, so codes from the escape value up
    // are stored one higher. With escape 16, a stored 17 means code 16.
    return DecodeMatch(code > escape_ ? code - 1 : code);
  }

  bool Put(unsigned literal) {
    if (RoomLeft() == 0) return false;
    *out_++ = static_cast<std::byte>(literal);
    return true;
  }

  bool DecodeMatch(unsigned code) {
    const bool isLong = (code & kHasSecondLengthByte) != 0;
    const std::size_t distanceSize = (code & kDistanceSizeMask) + 1;
    // Refusing a size of 4 also keeps the mask shift in TakeField below 32 bits.
    if (distanceSize > kLargestDistanceSize || InputLeft() < isLong + distanceSize) return false;

    // Code 45 (0b00101101) with second byte 2 gives 5 | 64, plus 4: a length of 73, with two
    // distance bytes to follow.
    const std::size_t length = (code >> 3 | (isLong ? Next() << 5 : 0)) + kShortestMatch;
    const std::size_t distance = TakeField(distanceSize) + 1;
    if (distance > static_cast<std::size_t>(out_ - outStart_) || length > RoomLeft()) return false;
    CopyMatch(distance, length);
    return true;
  }

  std::uint32_t TakeField(std::size_t size) {
    std::uint32_t field = 0;
    // The load takes four bytes even for a shorter field, while the caller has checked only for
    // the field itself.
    if (InputLeft() >= sizeof field) {
      field = LoadLittleEndian<std::uint32_t>(in_) & ((1u << 8 * size) - 1);  // No branch on the size.
    } else {
      for (std::size_t i = 0; i < size; ++i) field |= std::to_integer<std::uint32_t>(in_[i]) << 8 * i;
    }
    in_ += size;
    return field;
  }

  void CopyMatch(std::size_t distance, std::size_t length) {
    const std::byte* const source = out_ - distance;
    // The last chunk may overrun the match by 15 bytes, hence the extra room. A distance below 16
    // would make source and target overlap.
    if (distance >= kChunk && RoomLeft() >= length + kChunk) {
      for (std::size_t done = 0; done < length; done += kChunk) std::memcpy(out_ + done, source + done, kChunk);
    } else {
      // What has been copied repeats the pattern, so each step can take twice as much as the last.
      for (std::size_t done = 0, step; done < length; done += step) {
        // With distance 3 and length 10 the steps are 3, 6 and 1. No step exceeds the gap between
        // source and write position, so the ranges given to memcpy never overlap.
        step = std::min(distance + done, length - done);
        std::memcpy(out_ + done, source, step);
      }
    }
    out_ += length;
  }

  const std::byte* in_;
  const std::byte* const inEnd_;
  std::byte* const outStart_;
  std::byte* out_;
  std::byte* const outEnd_;
  const unsigned escape_;
};

}  // namespace

std::optional<std::size_t> LzDecodedSize(std::span<const std::byte> block) {
  return ReadBlock(block).transform([](const Block& header) { return header.decodedSize; });
}

bool DecompressLz(std::span<const std::byte> block, std::span<std::byte> destination) {
  const auto parsed = ReadBlock(block);
  return parsed && parsed->decodedSize == destination.size() && Decoder(*parsed, destination).Run();
}

std::optional<Buffer> DecompressLz(std::span<const std::byte> block) {
  const auto size = LzDecodedSize(block);
  Buffer decoded;
  if (!size || !decoded.Allocate(*size) || !DecompressLz(block, decoded)) return std::nullopt;
  return decoded;
}

}  // namespace varur
