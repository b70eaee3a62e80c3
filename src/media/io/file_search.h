// What a search by wildcard finds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "media/base/clock.h"

namespace varur {

template <typename Char>
struct BasicFileInfo {
  std::basic_string<Char> name;
  bool isFolder = false;
  std::uint64_t size = 0;
  DateData created{};  // Local time.
  DateData lastWritten{};
};

using FileInfo = BasicFileInfo<char>;
using FileInfoW = BasicFileInfo<char16_t>;

template <typename Char>
class BasicFileSearch {
 public:
  virtual ~BasicFileSearch() = default;

  // The next match, "." and ".." among them, or nothing when all have been given.
  virtual std::optional<BasicFileInfo<Char>> Next() = 0;
};

using FileSearch = BasicFileSearch<char16_t>;

}  // namespace varur
