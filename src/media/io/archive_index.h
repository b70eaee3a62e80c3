// The folder tree of an archive. Every offset, count and link is checked once, when it is read.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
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

  void IndexNames(std::span<const ArchiveEntry* const> findable);

  const ArchiveEntry* FindFolder(std::u16string_view upperPath) const;
  const ArchiveEntry* FindChild(const ArchiveEntry& folder, std::u16string_view upperName, bool isFolder) const;

  Buffer bytes_;  // The names point into these.
  CharCodeFormat nameCode_{};
  TrackedVector<ArchiveEntry> entries_{TrackedAllocator<ArchiveEntry>()};  // The root first.
  // Open addressing in one block, which keeps a lookup in few cache lines. Holds the entries that can be found by
  // name; an empty slot ends a probe.
  TrackedVector<const ArchiveEntry*> byName_{TrackedAllocator<const ArchiveEntry*>()};
};

}  // namespace varur
