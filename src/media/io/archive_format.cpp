/*
 * Reads an archive's header and index and undoes the coding of its members. ReadArchiveHeader
 * comes first, as it checks the offsets with which the index reader and the parser later cut their
 * spans. Layers come off in the order cipher, Huffman, LZ, as far as each is present; DecodeMember
 * expects bytes that are already deciphered. StoredForm works out from the sizes how many bytes a
 * member takes up in the archive, and whether they lie within it.
 */
#include "media/io/archive_format.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "media/base/bytes.h"
#include "media/io/files.h"
#include "media/io/huffman.h"
#include "media/io/lz.h"

namespace varur {
namespace {

constexpr std::size_t kHeaderSize = 64;
constexpr std::uint16_t kMagic = 0x5844;
constexpr std::uint16_t kVersion = 8;
constexpr std::uint32_t kFlagNoKey = 1 << 0;
constexpr std::uint32_t kFlagPlainIndex = 1 << 1;
constexpr std::uint8_t kHuffmanCoversAll = 255;
constexpr std::size_t kNameWordSize = 4;

CharCodeFormat NameCodeOf(std::int32_t codePage) {
  const auto code = static_cast<CharCodeFormat>(codePage);
  // With a unit size of 0 the index parser would end every name before its first byte, so such a
  // code falls back to Shift-JIS.
  const bool accepted = GetCodeUnitSize(code) > 0 && code != CharCodeFormat::kAscii;
  return accepted ? code : CharCodeFormat::kShiftJis;
}

// The size is compared first, so a damaged block cannot make us allocate more than was announced.
std::optional<Buffer> DecompressLzOfSize(std::span<const std::byte> block, std::uint64_t size) {
  return LzDecodedSize(block) == size ? DecompressLz(block) : std::nullopt;
}

std::optional<Buffer> UndoHuffman(std::span<const std::byte> stored, const StoredForm& form) {
  // For 100000 coded bytes and a part size of 16384, the last 67232 stored bytes are the middle,
  // and the Huffman block before them must decode to the other 32768.
  const auto middle = stored.last(static_cast<std::size_t>(form.MiddleSize()));
  auto ends = DecodeHuffmanBlock(stored.first(stored.size() - middle.size()));
  if (!ends || ends->size() + middle.size() != form.CodedSize()) return std::nullopt;
  if (middle.empty()) return ends;

  Buffer coded;
  if (!coded.Allocate(ends->size() + middle.size())) return std::nullopt;
  // When there is a middle, the size check above leaves exactly twice the part size here, so the
  // halves are the head and the tail.
  const std::size_t partSize = ends->size() / 2;
  std::byte* out = coded.data();
  out = std::ranges::copy(ends->Span().first(partSize), out).out;
  out = std::ranges::copy(middle, out).out;
  std::ranges::copy(ends->Span().last(partSize), out);
  return coded;
}

std::uint16_t ByteSum(std::span<const std::byte> bytes) {
  // Even 262140 bytes, the longest name a record can state, cannot overflow the sum before it is
  // cut to 16 bits.
  return static_cast<std::uint16_t>(std::accumulate(bytes.begin(), bytes.end(), 0u, [](unsigned sum, std::byte byte) {
    return sum + std::to_integer<unsigned>(byte);
  }));
}

// Whether the deciphered index begins as the header says it must: a compressed one with a Huffman header that fits
// and an LZ header that promises the index's size, a plain one with a name record whose check matches. Under a wrong
// key neither holds but by a rare chance, while under the right key both still hold for an index cut short, as long
// as the cut leaves its first few hundred bytes. So a damaged archive can be told from one under another key.
bool BeginsAnIndex(std::span<const std::byte> stored, const ArchiveHeader& header) {
  if (header.indexCompressed) {
    const auto lzHeader = DecodeHuffmanHead(stored, sizeof(std::uint32_t));
    return lzHeader && lzHeader->size() == sizeof(std::uint32_t) &&
           ByteReader(lzHeader->Span()).Read<std::uint32_t>() == header.indexSize;
  }
  const std::span<const std::byte> names = stored.first(static_cast<std::size_t>(header.fileTableOffset));
  ByteReader record(names);
  const std::size_t nameSize = record.Read<std::uint16_t>() * kNameWordSize;
  const auto check = record.Read<std::uint16_t>();
  // Too few bytes for a record tell nothing about the key, so the key is not blamed and the parser
  // judges the index.
  if (record.Failed()) return true;
  const std::span<const std::byte> name = record.Take(nameSize);
  return !record.Failed() && nameSize != 0 && ByteSum(name) == check;
}

}  // namespace

std::expected<ArchiveHeader, ArchiveFault> ReadArchiveHeader(Stream& archive) {
  std::array<std::byte, kHeaderSize> bytes;
  if (!archive.Seek(0) || !archive.ReadExactly(bytes)) return std::unexpected(ArchiveFault::kNoArchive);
  ByteReader reader(bytes);
  if (reader.Read<std::uint16_t>() != kMagic || reader.Read<std::uint16_t>() != kVersion)
    return std::unexpected(ArchiveFault::kNoArchive);

  ArchiveHeader header{.archiveSize = archive.Size()};
  header.indexSize = reader.Read<std::uint32_t>();
  header.dataStart = reader.Read<std::uint64_t>();
  header.indexPosition = reader.Read<std::uint64_t>();
  header.fileTableOffset = reader.Read<std::uint64_t>();
  header.directoryTableOffset = reader.Read<std::uint64_t>();
  header.nameCode = NameCodeOf(reader.Read<std::int32_t>());
  const auto flags = reader.Read<std::uint32_t>();
  // Both flags are negative: with neither bit set, the archive is enciphered and its index
  // compressed.
  header.enciphered = (flags & kFlagNoKey) == 0;
  header.indexCompressed = (flags & kFlagPlainIndex) == 0;
  if (const auto kibibytes = reader.Read<std::uint8_t>(); kibibytes != kHuffmanCoversAll) {
    header.huffmanPartSize = kibibytes * 1024;
  }

  // Later code cuts the index at these offsets without checking them again. An offset equal to the
  // size passes and gives an empty table.
  if (std::max(header.dataStart, header.indexPosition) > header.archiveSize ||
      std::max(header.fileTableOffset, header.directoryTableOffset) > header.indexSize)
    return std::unexpected(ArchiveFault::kDamaged);
  return header;
}

std::expected<Buffer, ArchiveFault> ReadArchiveIndexOrFault(Stream& archive, const ArchiveHeader& header,
                                                            const ArchiveKey& key) {
  archive.Seek(static_cast<std::int64_t>(header.indexPosition));
  // The header states only the decoded size, so a compressed index is read up to the archive's
  // end.
  auto stored = header.indexCompressed ? ReadToEnd(archive) : ReadToBuffer(archive, header.indexSize);
  if (!stored) return std::unexpected(ArchiveFault::kDamaged);
  if (header.enciphered) {
    // The index is keyed from phase 0, a member from its size.
    ArchiveXorCrypt(*stored, 0, key);
    if (!BeginsAnIndex(*stored, header)) return std::unexpected(ArchiveFault::kOtherKey);
  }
  if (!header.indexCompressed) return std::move(*stored);

  const auto lzBlock = DecodeHuffmanBlock(*stored);
  auto index = lzBlock ? DecompressLzOfSize(*lzBlock, header.indexSize) : std::nullopt;
  if (!index) return std::unexpected(ArchiveFault::kDamaged);
  return std::move(*index);
}

std::optional<Buffer> ReadArchiveIndex(Stream& archive, const ArchiveHeader& header, const ArchiveKey& key) {
  auto index = ReadArchiveIndexOrFault(archive, header, key);
  if (!index) return std::nullopt;
  return std::move(*index);
}

std::uint64_t StoredForm::MiddleSize() const {
  if (!huffmanSize || !huffmanPartSize) return 0;
  // The minimum keeps the subtraction from wrapping: 10000 coded bytes with a part size of 16384
  // give 10000 - 10000, so there is no middle.
  return CodedSize() - std::min<std::uint64_t>(CodedSize(), 2 * *huffmanPartSize);
}

std::uint64_t StoredForm::StoredSize() const {
  if (size == 0) return 0;
  return huffmanSize ? *huffmanSize + MiddleSize() : CodedSize();
}

bool StoredForm::LiesWithin(std::uint64_t archiveSize) const {
  if (size == 0) return true;
  // The terms are checked before their sum, which could wrap.
  return std::max({position, huffmanSize.value_or(0), MiddleSize()}) <= archiveSize &&
         StoredSize() <= archiveSize - position;
}

std::optional<Buffer> DecodeMember(std::span<const std::byte> stored, const StoredForm& form) {
  // The caller must pass a compressed form: one with neither size would be taken for LZ here.
  if (!form.huffmanSize) return DecompressLzOfSize(stored, form.size);
  auto coded = UndoHuffman(stored, form);
  if (coded && form.lzSize) return DecompressLzOfSize(*coded, form.size);
  // Without LZ the coded size is the decoded size, which UndoHuffman has already compared.
  return coded;
}

}  // namespace varur
