// Writing and deleting real files. Archives are never written.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "media/io/stream.h"

namespace varur {

class DiskFile;

class WriteOnlyFile {
 public:
  // Replaces any file of that name.
  static std::optional<WriteOnlyFile> Open(std::u16string_view path);

  WriteOnlyFile(WriteOnlyFile&&) noexcept;
  WriteOnlyFile& operator=(WriteOnlyFile&&) noexcept;
  ~WriteOnlyFile();

  // False unless every byte was written.
  bool Write(std::span<const std::byte> bytes);
  bool Seek(std::int64_t offset, SeekOrigin origin = SeekOrigin::kStart);
  std::uint64_t Tell() const { return position_; }

  // False when any write or seek has failed, so a saver may check just this once.
  [[nodiscard]] bool Close();

 private:
  explicit WriteOnlyFile(std::unique_ptr<DiskFile> file);

  std::unique_ptr<DiskFile> file_;
  std::uint64_t position_ = 0;
  bool failed_ = false;
};

// Replaces the file; one that cannot be written whole is deleted.
[[nodiscard]] bool WriteWholeFile(std::u16string_view path, std::span<const std::byte> bytes);

bool DeleteFileByName(std::u16string_view path);

struct TemporaryFile {
  WriteOnlyFile file;
  std::u16string path;  // Absolute. Deleting the file is up to the caller.
};

// A new file in the system's temporary folder. The extension is given without its dot.
std::optional<TemporaryFile> OpenNewTemporaryFile(std::u16string_view extension = {});

}  // namespace varur
