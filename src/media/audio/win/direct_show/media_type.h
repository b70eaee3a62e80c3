// A DirectShow media type that owns its format block.
#pragma once

#include <dshow.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "media/base/tracked.h"

namespace varur::direct_show {

class MediaType {
 public:
  MediaType(REFGUID majorType, REFGUID subtype) : fields_{majorType, subtype, TRUE, FALSE, 1} {}
  explicit MediaType(const AM_MEDIA_TYPE& type);
  // Frees a type that DirectShow has allocated.
  static MediaType Adopt(AM_MEDIA_TYPE* type);

  const GUID& MajorType() const { return fields_.majortype; }
  const GUID& Subtype() const { return fields_.subtype; }
  const GUID& FormatType() const { return fields_.formattype; }
  std::span<const std::byte> FormatBlock() const { return format_; }

  // Nothing when the block is shorter.
  template <typename Record>
  std::optional<Record> Format() const {
    if (format_.size() < sizeof(Record)) return std::nullopt;
    Record record;
    std::memcpy(&record, format_.data(), sizeof record);
    return record;
  }

  // For a call that only reads the type.
  AM_MEDIA_TYPE View() const;
  // For a caller that will free the format block.
  HRESULT CopyTo(AM_MEDIA_TYPE& target) const;

 private:
  AM_MEDIA_TYPE fields_;  // Without pointers.
  TrackedVector<std::byte> format_{TrackedAllocator<std::byte>()};
};

}  // namespace varur::direct_show
