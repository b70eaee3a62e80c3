#include "media/io/archive_format.h"

#include <algorithm>
#include <array>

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

CharCodeFormat NameCodeOf(std::int32_t codePage) {
  const auto code = static_cast<CharCodeFormat>(codePage);
  const bool accepted = GetCodeUnitSize(code) > 0 && code != CharCodeFormat::kAscii;
  return accepted ? code : CharCodeFormat::kShiftJis;
}

// The size is compared first, so a damaged block cannot make us allocate more than was announced.
std::optional<Buffer> DecompressLzOfSize(std::span<const std::byte> block, std::uint64_t size) {
  return LzDecodedSize(block) == size ? DecompressLz(block) : std::nullopt;
}

std::optional<Buffer> UndoHuffman(std::span<const std::byte> stored, const StoredForm& form) {
  const auto middle = stored.last(static_cast<std::size_t>(form.MiddleSize()));
  auto ends = DecodeHuffmanBlock(stored.first(stored.size() - middle.size()));
  if (!ends || ends->size() + middle.size() != form.CodedSize()) return std::nullopt;
  if (middle.empty()) return ends;

  Buffer coded;
  if (!coded.Allocate(ends->size() + middle.size())) return std::nullopt;
  const std::size_t partSize = ends->size() / 2;
  std::byte* out = coded.data();
  out = std::ranges::copy(ends->Span().first(partSize), out).out;
  out = std::ranges::copy(middle, out).out;
  std::ranges::copy(ends->Span().last(partSize), out);
  return coded;
}

}  // namespace

std::optional<ArchiveHeader> ReadArchiveHeader(Stream& archive) {
  std::array<std::byte, kHeaderSize> bytes;
  if (!archive.Seek(0) || !archive.ReadExactly(bytes)) return std::nullopt;
  ByteReader reader(bytes);
  if (reader.Read<std::uint16_t>() != kMagic || reader.Read<std::uint16_t>() != kVersion) return std::nullopt;

  ArchiveHeader header{.archiveSize = archive.Size()};
  header.indexSize = reader.Read<std::uint32_t>();
  header.dataStart = reader.Read<std::uint64_t>();
  header.indexPosition = reader.Read<std::uint64_t>();
  header.fileTableOffset = reader.Read<std::uint64_t>();
  header.directoryTableOffset = reader.Read<std::uint64_t>();
  header.nameCode = NameCodeOf(reader.Read<std::int32_t>());
  const auto flags = reader.Read<std::uint32_t>();
  header.enciphered = (flags & kFlagNoKey) == 0;
  header.indexCompressed = (flags & kFlagPlainIndex) == 0;
  if (const auto kibibytes = reader.Read<std::uint8_t>(); kibibytes != kHuffmanCoversAll) {
    header.huffmanPartSize = kibibytes * 1024;
  }

  if (std::max(header.dataStart, header.indexPosition) > header.archiveSize) return std::nullopt;
  if (std::max(header.fileTableOffset, header.directoryTableOffset) > header.indexSize) return std::nullopt;
  return header;
}

std::optional<Buffer> ReadArchiveIndex(Stream& archive, const ArchiveHeader& header, const ArchiveKey& key) {
  archive.Seek(static_cast<std::int64_t>(header.indexPosition));
  auto stored = header.indexCompressed ? ReadToEnd(archive) : ReadToBuffer(archive, header.indexSize);
  if (!stored) return std::nullopt;
  if (header.enciphered) ArchiveXorCrypt(*stored, 0, key);
  if (!header.indexCompressed) return stored;

  const auto lzBlock = DecodeHuffmanBlock(*stored);
  return lzBlock ? DecompressLzOfSize(*lzBlock, header.indexSize) : std::nullopt;
}

std::uint64_t StoredForm::MiddleSize() const {
  if (!huffmanSize || !huffmanPartSize) return 0;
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
  if (!form.huffmanSize) return DecompressLzOfSize(stored, form.size);
  auto coded = UndoHuffman(stored, form);
  if (coded && form.lzSize) return DecompressLzOfSize(*coded, form.size);
  return coded;
}

}  // namespace varur
