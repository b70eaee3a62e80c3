/*
 * Copies what is left of a stream into a new temporary file, and deletes that file by name when
 * the owning object goes. The owner is made before the copying starts, so that a failed copy is
 * deleted by the same destructor.
 */
#include "media/movie/temporary_copy.h"

#include <algorithm>

#include "media/base/buffer.h"
#include "media/base/clock.h"
#include "media/io/disk.h"
#include "media/io/write_only_file.h"

namespace varur {
namespace {

bool CopyRest(Stream& source, WriteOnlyFile& target) {
  constexpr std::size_t kPieceBytes = 1 << 20;
  Buffer buffer;
  if (!buffer.Allocate(kPieceBytes)) return false;
  while (source.Remaining() > 0) {
    // The last piece may be shorter: 2.5 MiB left make pieces of 1, 1 and 0.5 MiB.
    const auto piece = buffer.Span().first(std::min<std::uint64_t>(source.Remaining(), kPieceBytes));
    if (!source.ReadExactly(piece) || !target.Write(piece)) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<TemporaryCopy> TemporaryCopy::Of(Stream& source, std::u16string_view extension) {
  std::optional<TemporaryFile> temporary = OpenNewTemporaryFile(extension);
  if (!temporary) return nullptr;
  std::unique_ptr<TemporaryCopy> copy(new TemporaryCopy(temporary->path));
  const bool copied = CopyRest(source, temporary->file);
  // Close comes first in the test, so that the file is closed even after a failed copy, before the
  // destructor tries to delete it.
  return temporary->file.Close() && copied ? std::move(copy) : nullptr;
}

// A system player may close its file on another thread, a moment after it was released.
TemporaryCopy::~TemporaryCopy() {
  // A hundred pauses of 10 ms wait about a second at most. A file that is no longer found ends the
  // loop too.
  constexpr int kAttempts = 100;
  constexpr int kPauseMilliseconds = 10;
  for (int attempt = 0; attempt < kAttempts && !DeleteFileByName(path_) && disk::Search(path_); ++attempt)
    SleepMilliseconds(kPauseMilliseconds);
}

}  // namespace varur
