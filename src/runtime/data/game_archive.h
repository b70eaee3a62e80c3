// Telling a game's archives apart, and finding the key text that opens them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kest {

enum class ArchiveProbe {
  kUnknownVersion = -3,
  kNotAnArchive = -2,
  kNothing = -1,
  kFolder = 0,  // No such file, but a folder of that name without the extension.
  kTooOld = 9,
  kKindA = 10,
  kKindB = 11,
  kKindC = 12,
};

constexpr bool IsReadableArchive(ArchiveProbe probe) { return probe >= ArchiveProbe::kKindA; }

// The four bytes that mark a readable kind, and their place among the header bytes that the archive reader leaves
// alone.
inline constexpr std::size_t kArchiveKindOffset = 60;
std::string_view ArchiveKindWord(ArchiveProbe kind);

ArchiveProbe ProbeArchiveVersion(std::string_view path);

inline constexpr std::string_view kArchiveKeyFile = "ArchiveKey.dat";

// The key text that a game brings in the key file of `folder`, whose name ends in a separator. Empty when it has none.
std::string FindGameArchive(std::string_view folder);

// The key text that this build was given for a readable kind. Empty when it was given none.
std::string_view BuiltInArchiveKey(ArchiveProbe kind);

}  // namespace kest
