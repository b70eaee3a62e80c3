// The folder tree of an archive. Every offset, count and link is checked once, when it is read.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "media/base/tracked.h"
#include "media/io/archive_format.h"
#include "media/io/file_search.h"

namespace varur {

struct ArchiveEntry {
  // Both in the archive's code. Names are compared by the search name, which is in upper case.
  std::string_view searchName;
  std::string_view displayName;
  bool isFolder = false;
  std::uint64_t created = 0;  // File times.
  std::uint64_t lastWritten = 0;
  StoredForm data;

  const ArchiveEntry* parent = nullptr;  // Null for the root.
  std::span<const ArchiveEntry> children;
};

// Paths start at the root, with or without a separator, and letter case does not count in them.
class ArchiveIndex : public TrackedObject {
 public:
  // Null when the index is damaged.
  static std::unique_ptr<const ArchiveIndex> Parse(Buffer bytes, const ArchiveHeader& header);

  // Null when there is no such file; a folder is none.
  const ArchiveEntry* FindFile(std::u16string_view path) const;

  // The matches for the pattern's last component: entries in their stored order, then "." and "..".
  std::vector<FileInfoW> List(std::u16string_view pattern) const;

  std::span<const ArchiveEntry> AllEntries() const { return entries_; }

 private:
  class Parser;

  struct Key {
    const ArchiveEntry* parent;
    std::string_view searchName;
    bool isFolder;

    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };

  const ArchiveEntry* FindFolder(std::u16string_view upperPath) const;
  const ArchiveEntry* FindChild(const ArchiveEntry& folder, std::u16string_view upperName, bool isFolder) const;

  Buffer bytes_;  // The names point into these.
  CharCodeFormat nameCode_{};
  TrackedVector<ArchiveEntry> entries_{TrackedAllocator<ArchiveEntry>()};  // The root first.
  TrackedUnorderedMap<Key, const ArchiveEntry*, KeyHash> byName_{0, KeyHash(), std::equal_to<Key>(),
                                                                 TrackedAllocator<Key>()};
};

}  // namespace varur
