// The table behind every open and search by path. A program may install its own in place of the library's.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "media/io/file_search.h"
#include "media/io/stream.h"

namespace varur {

// Called from any thread. Open and Search return null when they find nothing.
template <typename Char>
class BasicStreamFunctionTable {
 public:
  using Path = std::basic_string_view<Char>;

  virtual ~BasicStreamFunctionTable() = default;

  virtual std::unique_ptr<Stream> Open(Path path, OpenOptions options) = 0;
  virtual std::unique_ptr<BasicFileSearch<Char>> Search(Path pattern) = 0;
  virtual std::basic_string<Char> CurrentDirectory() = 0;
  virtual bool ChangeDirectory(Path path) = 0;
};

using StreamFunctionTable = BasicStreamFunctionTable<char16_t>;
using StreamFunctionTableA = BasicStreamFunctionTable<char>;  // Its text is in the current character code.

// Null brings the library's own table back. Install only while no stream is being opened.
void InstallStreamFunctionsW(std::unique_ptr<StreamFunctionTable> table);
void InstallStreamFunctionsA(std::unique_ptr<StreamFunctionTableA> table);

bool IsDefaultStreamFunctionTable();
StreamFunctionTable& GetStreamFunctionTable();

// Archives are on from the start. An installed table stays in place.
void EnableArchiveRedirect(bool enable);

}  // namespace varur
