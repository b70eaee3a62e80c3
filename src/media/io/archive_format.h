// How an archive is laid out: a header, the members' stored bytes, and an index (archive_index.h).
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>

#include "media/base/buffer.h"
#include "media/io/cipher.h"
#include "media/io/stream.h"
#include "media/text/char_code.h"

namespace varur {

struct ArchiveHeader {
  std::uint64_t archiveSize;  // Of the file or image; not a stored field.
  std::uint32_t indexSize;    // Decoded.
  std::uint64_t dataStart;
  std::uint64_t indexPosition;
  std::uint64_t fileTableOffset;  // Within the decoded index, like the next.
  std::uint64_t directoryTableOffset;
  CharCodeFormat nameCode;
  bool enciphered;
  bool indexCompressed;
  std::optional<std::uint32_t> huffmanPartSize;  // In bytes. When set, only so much of each end is Huffman-coded.
};

// Why an archive cannot be read.
enum class ArchiveFault {
  kNoArchive,  // Of our version.
  kDamaged,    // Cut short, or its index does not hold together.
  kOtherKey,   // Its index deciphers to what no index begins with.
};

std::expected<ArchiveHeader, ArchiveFault> ReadArchiveHeader(Stream& archive);

// The index, deciphered and decoded; or why it cannot be had.
std::expected<Buffer, ArchiveFault> ReadArchiveIndexOrFault(Stream& archive, const ArchiveHeader& header,
                                                            const ArchiveKey& key);
// The same for a caller that needs no reason.
std::optional<Buffer> ReadArchiveIndex(Stream& archive, const ArchiveHeader& header, const ArchiveKey& key);

// How a member's bytes are stored: LZ-coded or not, and the outcome Huffman-coded or not. A Huffman block holds
// either all of that, or its head and tail with the middle following uncoded.
struct StoredForm {
  std::uint64_t position = 0;  // In the archive.
  std::uint64_t size = 0;      // Decoded.
  std::optional<std::uint64_t> lzSize;
  std::optional<std::uint64_t> huffmanSize;
  std::optional<std::uint32_t> huffmanPartSize;

  bool IsCompressed() const { return size != 0 && (lzSize || huffmanSize); }
  std::uint64_t StoredSize() const;
  bool LiesWithin(std::uint64_t archiveSize) const;

  // The size before Huffman coding, and how much of that the block leaves out.
  std::uint64_t CodedSize() const { return lzSize.value_or(size); }
  std::uint64_t MiddleSize() const;
};

// The data of a compressed member from its deciphered bytes. Nothing unless they give exactly the stated size.
std::optional<Buffer> DecodeMember(std::span<const std::byte> stored, const StoredForm& form);

}  // namespace varur
