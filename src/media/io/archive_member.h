// Streams over the files inside an archive.
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "media/io/archive_format.h"

namespace varur {

struct MemberSource {
  std::unique_ptr<Stream> archive;
  StoredForm form;
  std::optional<ArchiveKey> key;    // None when the bytes need no deciphering.
  std::span<const std::byte> view;  // The stored bytes, when they lie in memory ready to be decoded.
};

// Null when a compressed member cannot be decoded. With `decodeLater` that shows as a failed read instead.
std::unique_ptr<Stream> OpenArchiveMember(MemberSource source, bool decodeLater);

}  // namespace varur
