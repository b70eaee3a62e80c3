// Serving paths from archives: "Data/Map/a.mps" is read from "Data.kest" or "Data/Map.kest" when one exists.
#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string_view>

#include "media/io/archive_format.h"
#include "media/io/file_search.h"
#include "media/io/stream.h"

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

// Opens the archive file at `path` with the current key, as the first file read from it would, and closes it again
// unless it was open already, so that a pre-load after the check still reads it whole. A file that is there but
// cannot be read is also named in the log, here as on every later try.
std::expected<void, ArchiveFault> CheckArchive(std::string_view path);

// What OpenStreamByPath and SearchFiles do while archives are on. Of several archives along a path only the
// outermost is used. An open falls back on the real file; a search does not.
std::unique_ptr<Stream> ArchiveAwareOpen(std::u16string_view path, OpenOptions options);
std::unique_ptr<FileSearch> ArchiveAwareSearch(std::u16string_view pattern);

}  // namespace varur
