#include "media/io/archive_index.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <numeric>
#include <optional>
#include <queue>

#include "media/base/bytes.h"
#include "media/io/disk.h"
#include "media/io/path.h"
#include "media/text/convert.h"
#include "media/text/string_functions.h"

namespace varur {
namespace {

constexpr std::uint64_t kAbsent = ~std::uint64_t{0};
constexpr std::size_t kFileEntrySize = 72;
constexpr std::uint64_t kFolderAttribute = 0x10;
constexpr std::size_t kNameWordSize = 4;
constexpr std::size_t kLongestName = 4096;  // In bytes: four times what a file system allows in the widest code.

// A reader from `offset` on, failed when that lies outside the table.
ByteReader ReaderAt(std::span<const std::byte> table, std::uint64_t offset) {
  ByteReader reader(table);
  if (offset > table.size()) reader.Fail();
  reader.Seek(static_cast<std::size_t>(offset));
  return reader;
}

std::optional<std::uint64_t> ReadOptionalSize(ByteReader& reader) {
  const auto size = reader.Read<std::uint64_t>();
  return size == kAbsent ? std::nullopt : std::optional(size);
}

// The text before the first unit of zeros; nothing when there is no such unit.
std::optional<std::string_view> TerminatedName(std::span<const std::byte> bytes, std::size_t unitSize) {
  const std::string_view text = AsText(bytes).substr(0, kLongestName);
  for (std::size_t length = 0; length + unitSize <= text.size(); length += unitSize) {
    if (text.substr(length, unitSize).find_first_not_of('\0') == text.npos) return text.substr(0, length);
  }
  return std::nullopt;
}

// The name in the archive's code. The conversion drops what that code cannot hold, and stops at a broken character;
// what would be left may be the name of another entry, so such a name is none.
std::optional<std::string> ArchiveName(std::u16string_view name, CharCodeFormat code) {
  // Every code that an archive may use holds ASCII as it is, and most names are ASCII: they need no conversion.
  if (std::ranges::all_of(name, [](char16_t unit) { return unit != 0 && unit < 0x80; }))
    return std::string(name.begin(), name.end());
  std::string converted = FromUtf16(name, code);
  const std::string_view units = Utf16Bytes(name);
  const std::size_t characters = CountCharsByCode(units, CharCodeFormat::kUtf16Le);
  if (CharOffsetAt(units, CharCodeFormat::kUtf16Le, characters) != units.size() ||
      CountCharsByCode(converted, code) != characters) {
    return std::nullopt;
  }
  return converted;
}

std::size_t NameHash(const ArchiveEntry* parent, std::string_view name, bool isFolder) {
  return std::hash<std::string_view>{}(name) ^ std::hash<const void*>{}(parent) ^ static_cast<std::size_t>(isFolder);
}

bool IsNamed(const ArchiveEntry& entry, const ArchiveEntry* parent, std::string_view name, bool isFolder) {
  return entry.parent == parent && entry.isFolder == isFolder && entry.searchName == name;
}

std::uint16_t NameCheck(std::string_view name) {
  return static_cast<std::uint16_t>(
      std::accumulate(name.begin(), name.end(), 0u, [](unsigned sum, unsigned char byte) { return sum + byte; }));
}

}  // namespace

// Reads the tree folder by folder, without recursion. A folder's record must name the entry and the folder that
// led to it, so no record can be reached twice and links cannot form a cycle.
class ArchiveIndex::Parser {
 public:
  Parser(ArchiveIndex& index, const ArchiveHeader& header)
      : index_(index),
        header_(header),
        names_(index.bytes_),
        files_(names_.subspan(static_cast<std::size_t>(header.fileTableOffset))),
        directories_(names_.subspan(static_cast<std::size_t>(header.directoryTableOffset))),
        mostEntries_(1 + files_.size() / kFileEntrySize) {}

  bool Run() {
    index_.entries_.reserve(mostEntries_);  // Entries point at each other, so they must never move.
    ArchiveEntry& root = index_.entries_.emplace_back(ArchiveEntry{.isFolder = true});
    for (unread_.push({.entry = &root, .offset = 0, .parentOffset = kAbsent}); !unread_.empty(); unread_.pop()) {
      if (!ReadFolder(unread_.front())) return false;
    }
    index_.IndexNames(findable_);
    return true;
  }

 private:
  struct FolderLink {
    ArchiveEntry* entry;
    std::uint64_t entryOffset;  // In the file table.
    std::uint64_t offset;       // In the directory table, like the next.
    std::uint64_t parentOffset;
  };

  bool ReadFolder(const FolderLink& folder) {
    ByteReader record = ReaderAt(directories_, folder.offset);
    const auto entryOffset = record.Read<std::uint64_t>();
    const auto parentOffset = record.Read<std::uint64_t>();
    const auto count = record.Read<std::uint64_t>();
    const auto firstOffset = record.Read<std::uint64_t>();

    const bool isRoot = folder.entry->parent == nullptr;
    const bool linksBack = parentOffset == folder.parentOffset && (isRoot || entryOffset == folder.entryOffset);
    const std::size_t first = index_.entries_.size();
    if (record.Failed() || !linksBack || count > mostEntries_ - first) return false;

    for (std::uint64_t i = 0; i < count; ++i) {
      if (!ReadEntry(folder, firstOffset + i * kFileEntrySize)) return false;
    }
    folder.entry->children = std::span(index_.entries_).subspan(first);
    return true;
  }

  bool ReadEntry(const FolderLink& folder, std::uint64_t offset) {
    ArchiveEntry& entry = index_.entries_.emplace_back(ArchiveEntry{.parent = folder.entry});
    ByteReader record = ReaderAt(files_, offset);
    const auto nameOffset = record.Read<std::uint64_t>();
    entry.isFolder = (record.Read<std::uint64_t>() & kFolderAttribute) != 0;
    entry.created = record.Read<std::uint64_t>();
    record.Skip(sizeof(std::uint64_t));  // The time of the last access.
    entry.lastWritten = record.Read<std::uint64_t>();
    const auto dataOffset = record.Read<std::uint64_t>();
    entry.data = {.position = header_.dataStart + std::min(dataOffset, header_.archiveSize),
                  .size = record.Read<std::uint64_t>(),
                  .lzSize = ReadOptionalSize(record),
                  .huffmanSize = ReadOptionalSize(record),
                  .huffmanPartSize = header_.huffmanPartSize};
    if (record.Failed()) return false;
    const auto check = ReadNames(entry, nameOffset);
    if (!check) return false;

    // A name is compared with its check value too, so an entry whose check value is wrong is listed but never found.
    if (*check == NameCheck(entry.searchName)) findable_.push_back(&entry);
    if (entry.isFolder) unread_.push({&entry, offset, dataOffset, folder.offset});
    return entry.isFolder || entry.data.LiesWithin(header_.archiveSize);
  }

  // Returns the check value that the record states, or nothing when the record is damaged.
  std::optional<std::uint16_t> ReadNames(ArchiveEntry& entry, std::uint64_t offset) const {
    const std::size_t unitSize = GetCodeUnitSize(header_.nameCode);
    ByteReader record = ReaderAt(names_, offset);
    const std::size_t words = record.Read<std::uint16_t>();
    const auto check = record.Read<std::uint16_t>();
    const auto searchName = TerminatedName(record.Take(words * kNameWordSize), unitSize);
    const auto displayName = TerminatedName(record.Take(record.Remaining()), unitSize);
    if (!searchName || !displayName) return std::nullopt;
    entry.searchName = *searchName;
    entry.displayName = *displayName;
    return check;
  }

  ArchiveIndex& index_;
  const ArchiveHeader& header_;
  const std::span<const std::byte> names_;
  const std::span<const std::byte> files_;
  const std::span<const std::byte> directories_;
  const std::size_t mostEntries_;
  std::queue<FolderLink> unread_;
  TrackedVector<const ArchiveEntry*> findable_{TrackedAllocator<const ArchiveEntry*>()};  // In the order read.
};

std::unique_ptr<const ArchiveIndex> ArchiveIndex::Parse(Buffer bytes, const ArchiveHeader& header) {
  auto index = std::unique_ptr<ArchiveIndex>(new ArchiveIndex());
  index->bytes_ = std::move(bytes);
  index->nameCode_ = header.nameCode;
  if (!Parser(*index, header).Run()) return nullptr;
  return index;
}

const ArchiveEntry* ArchiveIndex::FindFile(std::u16string_view path) const {
  const std::u16string upperPath = StrUprW(path);
  const std::u16string_view whole = upperPath;
  const std::size_t nameStart = whole.rend() - std::find_if(whole.rbegin(), whole.rend(), IsPathSeparator);
  const ArchiveEntry* const folder = FindFolder(whole.substr(0, nameStart));
  return folder ? FindChild(*folder, whole.substr(nameStart), false) : nullptr;
}

std::vector<FileInfoW> ArchiveIndex::List(std::u16string_view pattern) const {
  const std::u16string upperPattern = StrUprW(pattern);
  const auto [folderPath, wildcard] = SplitPathAtLastSeparator(upperPattern);
  const ArchiveEntry* const folder = FindFolder(folderPath == u"." ? u"" : folderPath);
  if (!folder) return {};

  std::vector<FileInfoW> matches;
  for (const ArchiveEntry& entry : folder->children) {
    if (!MatchArchiveWildcard(ToUtf16(entry.searchName, nameCode_), wildcard)) continue;
    matches.push_back({ToUtf16(entry.displayName, nameCode_), entry.isFolder, entry.data.size,
                       FileTimeToLocalDate(entry.created), FileTimeToLocalDate(entry.lastWritten)});
  }
  if (MatchArchiveWildcard(u".", wildcard)) matches.push_back({.name = u".", .isFolder = true});
  if (folder->parent && MatchArchiveWildcard(u"..", wildcard)) matches.push_back({.name = u"..", .isFolder = true});
  return matches;
}

const ArchiveEntry* ArchiveIndex::FindFolder(std::u16string_view upperPath) const {
  if (!upperPath.empty() && IsPathSeparator(upperPath.front())) upperPath.remove_prefix(1);
  const ArchiveEntry* folder = &entries_.front();
  while (folder && !upperPath.empty()) folder = FindChild(*folder, TakePathComponent(upperPath), true);
  return folder;
}

const ArchiveEntry* ArchiveIndex::FindChild(const ArchiveEntry& folder, std::u16string_view upperName,
                                            bool isFolder) const {
  const std::optional<std::string> name = ArchiveName(upperName, nameCode_);
  if (!name) return nullptr;
  const std::size_t mask = byName_.size() - 1;
  for (std::size_t slot = NameHash(&folder, *name, isFolder) & mask; byName_[slot]; slot = (slot + 1) & mask) {
    if (IsNamed(*byName_[slot], &folder, *name, isFolder)) return byName_[slot];
  }
  return nullptr;
}

// Of two entries with one name the first is found.
void ArchiveIndex::IndexNames(std::span<const ArchiveEntry* const> findable) {
  byName_.assign(std::bit_ceil(2 * findable.size() + 1), nullptr);
  const std::size_t mask = byName_.size() - 1;
  for (const ArchiveEntry* const entry : findable) {
    std::size_t slot = NameHash(entry->parent, entry->searchName, entry->isFolder) & mask;
    while (byName_[slot] && !IsNamed(*byName_[slot], entry->parent, entry->searchName, entry->isFolder))
      slot = (slot + 1) & mask;
    if (!byName_[slot]) byName_[slot] = entry;
  }
}

}  // namespace varur
