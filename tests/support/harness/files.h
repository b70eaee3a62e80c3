// Scratch folders and fixture files for tests.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// A file of the checkout, such as "tests/media/image/data/grey.png".
std::filesystem::path SourcePath(std::string_view relative);

// These throw, and so fail the test, when the file cannot be used. Writing creates missing folders.
std::vector<std::byte> ReadBytes(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::span<const std::byte> bytes);
void WriteText(const std::filesystem::path& path, std::string_view text);

// A new, empty folder that is the current one while this object lives, and is then removed.
class ScratchFolder {
 public:
  ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

}  // namespace test
