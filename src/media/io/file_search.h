// What a search by wildcard finds.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "media/base/clock.h"
#include "media/base/tracked.h"

namespace varur {

template <typename Char>
struct BasicFileInfo {
  std::basic_string<Char> name;
  bool isFolder = false;
  std::uint64_t size = 0;
  DateData created{};  // Local time.
  DateData lastWritten{};

  template <typename OtherChar>
  BasicFileInfo<OtherChar> Renamed(std::basic_string<OtherChar> newName) const {
    return {std::move(newName), isFolder, size, created, lastWritten};
  }
};

using FileInfo = BasicFileInfo<char>;
using FileInfoW = BasicFileInfo<char16_t>;

template <typename Char>
class BasicFileSearch : public TrackedObject {
 public:
  virtual ~BasicFileSearch() = default;

  // The next match, "." and ".." among them, or nothing when all have been given.
  virtual std::optional<BasicFileInfo<Char>> Next() = 0;
};

using FileSearch = BasicFileSearch<char16_t>;

// A search whose matches are all known at the start.
class ListedSearch final : public FileSearch {
 public:
  // Null when there are none.
  static std::unique_ptr<FileSearch> Of(const std::vector<FileInfoW>& matches) {
    return matches.empty() ? nullptr : std::unique_ptr<FileSearch>(new ListedSearch(matches));
  }

  explicit ListedSearch(const std::vector<FileInfoW>& matches) {
    matches_.reserve(matches.size());
    for (const FileInfoW& match : matches) matches_.push_back({ToTracked(match.name), match.Renamed(std::u16string())});
  }

  std::optional<FileInfoW> Next() override {
    if (next_ == matches_.size()) return std::nullopt;
    const Match& match = matches_[next_++];
    return match.rest.Renamed(std::u16string(match.name));
  }

 private:
  // Kept apart from the name, which is in tracked memory while the search lasts.
  struct Match {
    TrackedU16String name;
    FileInfoW rest;
  };

  TrackedVector<Match> matches_{TrackedAllocator<Match>()};
  std::size_t next_ = 0;
};

}  // namespace varur
