// Packs files into an archive. It shares no code with the library's reader, so each checks the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "media/text/char_code.h"

namespace test {

enum class Storage { kStored, kLz, kHuffman, kLzAndHuffman };

struct PackOptions {
  Storage storage = Storage::kLzAndHuffman;
  std::uint8_t huffmanKibibytes = 255;  // Of each end of a file; 255 codes all of it.
  bool compressIndex = true;
  bool encipher = true;
  std::optional<std::string> key;  // None means the default key.
  varur::CharCodeFormat nameCode = varur::CharCodeFormat::kShiftJis;
  std::uint64_t creationTime = 0;  // File times, the same for every entry.
  std::uint64_t writeTime = 0;
};

// Contents by path, in UTF-8 with "/" between the components. A path that ends in "/" is an empty folder.
using FileTree = std::map<std::string, std::vector<std::byte>>;

// Throws when a name cannot be written in the archive's code.
std::vector<std::byte> PackArchive(const FileTree& files, const PackOptions& options = {});

// Everything below a real folder.
FileTree ReadFileTree(const std::filesystem::path& folder);

}  // namespace test
