/*
 * Opens a data file, reads it whole and passes its bytes to OpenEnvelope, turning each failure on
 * the way into a FileFault.
 */
#include "runtime/data/data_file.h"

#include "media/io/files.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/text_encoding.h"

namespace kest {

std::expected<FieldBuffer, FileFault> OpenDataFile(FileKind kind, std::string_view path) {
  const auto stream = varur::OpenStreamByPath(Utf8ToWide(path));
  if (!stream) return std::unexpected(FileFault::kMissing);
  // Checked before reading, so that an oversized file is never pulled into memory.
  if (stream->Size() > kMaxDataFileSize) return std::unexpected(FileFault::kDamaged);
  const auto file = varur::ReadToEnd(*stream);
  if (!file) return std::unexpected(FileFault::kDamaged);
  return OpenEnvelope(kind, file->Span());
}

std::expected<FieldBuffer, FileFault> OpenGameDataFile(FileKind kind, std::string_view name) {
  const auto path = ResolveGamePath(name, PathUse::kAsset);
  // A name that can't be resolved is reported like a file that doesn't exist.
  if (!path) return std::unexpected(FileFault::kMissing);
  return OpenDataFile(kind, *path);
}

}  // namespace kest
