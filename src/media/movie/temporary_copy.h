// A real file with the bytes of one that may lie in an archive, for players that can only open files by name.
#pragma once

#include <memory>
#include <string_view>

#include "media/base/tracked.h"
#include "media/io/stream.h"

namespace varur {

// The file is deleted with this object, which must therefore outlive whatever has it open.
class TemporaryCopy : public TrackedObject {
 public:
  // Null, and nothing left behind, unless every byte was copied.
  static std::unique_ptr<TemporaryCopy> Of(Stream& source, std::u16string_view extension = {});

  TemporaryCopy(const TemporaryCopy&) = delete;
  TemporaryCopy& operator=(const TemporaryCopy&) = delete;
  ~TemporaryCopy();

  const TrackedU16String& Path() const { return path_; }

 private:
  explicit TemporaryCopy(std::u16string_view path) : path_(ToTracked(path)) {}

  const TrackedU16String path_;
};

}  // namespace varur
