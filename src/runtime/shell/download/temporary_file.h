// Collects a download beside the game, so that its target only ever changes from whole to whole.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "media/io/disk.h"

namespace kest {

// The file is deleted with this object, unless it has been settled.
class TemporaryFile {
 public:
  // Replaces a file of that name. Where that fails, a number is added to the name.
  explicit TemporaryFile(const std::string& path);
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile();

  bool IsOpen() const { return file_ != nullptr; }
  [[nodiscard]] bool Append(std::string_view bytes);
  // Returns once the data would survive a power cut.
  [[nodiscard]] bool Close();
  // Moves the closed file over the target; without one, keeps it where it is.
  [[nodiscard]] bool Settle(const std::optional<std::string>& target);

 private:
  std::u16string path_;  // Empty when there is nothing to delete.
  std::unique_ptr<varur::DiskFile> file_;
  std::uint64_t size_ = 0;
};

}  // namespace kest
