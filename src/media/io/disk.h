// The real file system, as far as the library uses it. No archive is seen from here.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "media/base/tracked.h"
#include "media/io/file_search.h"

namespace varur {

class DiskFile : public TrackedObject {
 public:
  virtual ~DiskFile() = default;

  virtual std::uint64_t Size() const = 0;

  // Both return the number of bytes moved.
  virtual std::size_t ReadAt(std::uint64_t position, std::span<std::byte> destination) = 0;
  virtual std::size_t WriteAt(std::uint64_t position, std::span<const std::byte> bytes) = 0;

  // Returns once what was written would survive a power cut.
  virtual bool Flush() = 0;

  // For a writer that must know the outcome; the destructor closes too.
  virtual bool Close() = 0;
};

namespace disk {

// Null on failure, which for CreateNew includes a file that exists already.
std::unique_ptr<DiskFile> OpenForReading(std::u16string_view path);
std::unique_ptr<DiskFile> CreateNew(std::u16string_view path);

// Makes the file if it is not there, and keeps what it holds if it is.
std::unique_ptr<DiskFile> OpenForWriting(std::u16string_view path);

bool Delete(std::u16string_view path);

// Replaces a file at `to`, within one volume in a single step. A read-only file is not replaced.
bool RenameOver(std::u16string_view from, std::u16string_view to);

// One level each; only an empty folder is removed.
bool CreateFolder(std::u16string_view path);
bool RemoveFolder(std::u16string_view path);

// Whether the call that has just failed on this thread ran out of space.
bool WasFull();

// Creates an empty file with an unused name in the temporary folder and returns its path.
std::optional<std::u16string> ReserveTemporaryName();

// Null when nothing matches.
std::unique_ptr<FileSearch> Search(std::u16string_view pattern);

std::u16string CurrentDirectory();
bool ChangeDirectory(std::u16string_view path);

}  // namespace disk

// A file time counts 100 ns steps from the start of 1601, in UTC.
DateData FileTimeToLocalDate(std::uint64_t fileTime);

}  // namespace varur
