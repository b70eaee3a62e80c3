// Serving paths from archives: "Data/Map/a.mps" is read from "Data.kest" or "Data/Map.kest" when one exists.
#pragma once

#include <optional>
#include <string_view>

namespace varur {

// The first open sets the layer up if start-up has not. Ending it closes the archives; the settings stay.
// Each returns -1 when there is nothing to do.
int InitArchiveLayer();
int TermArchiveLayer();

enum class ArchiveLookupOrder { kArchiveFirst, kRealFileFirst };

// Without the dot. An empty one, or one of more than 63 characters, restores the default "VRA".
void SetArchiveFileExtension(std::string_view extension);

// For archives opened from now on. Only the first 63 bytes count; none restores the default key.
void SetArchiveKeyText(std::optional<std::string_view> text);

void SetArchiveLookupOrder(ArchiveLookupOrder order);

// Keeps the archive file at `path` in memory until it has been released as often as it was loaded.
// With `async`, deciphering is put off until the archive is first used. Returns 0 or -1.
int LoadArchiveIntoMemory(std::string_view path, bool async = false);
void ReleasePreloadedArchive(std::string_view path);

}  // namespace varur
