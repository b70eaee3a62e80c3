// Reading and writing of whole data files, for any record that has a Visit function.
#pragma once

#include <cstddef>
#include <expected>
#include <string_view>
#include <vector>

#include "runtime/data/envelope.h"
#include "runtime/data/field_buffer.h"

namespace kest {

// A file of a folder or an archive, opened for reading its fields. `path` is taken as it is.
std::expected<FieldBuffer, FileFault> OpenDataFile(FileKind kind, std::string_view path);

// The same for a name relative to the game's data folder, which it may not leave.
std::expected<FieldBuffer, FileFault> OpenGameDataFile(FileKind kind, std::string_view name);

template <typename Record>
std::expected<Record, FileFault> ReadRecord(std::expected<FieldBuffer, FileFault> file) {
  if (!file) return std::unexpected(file.error());
  Record record{};
  (*file)(record);
  if (file->Failed() || !file->AtEnd()) return std::unexpected(FileFault::kDamaged);
  return record;
}

// Empty when the record is one that a reader would refuse.
template <typename Record>
std::vector<std::byte> EncodeDataFile(FileKind kind, Record record) {
  const auto body = WriteFields(kLayoutVersion, [&](FieldBuffer& buffer) { buffer(record); });
  return body ? SealEnvelope(kind, *body) : std::vector<std::byte>{};
}

}  // namespace kest
