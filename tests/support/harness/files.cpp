/*
 * Gives tests whole-file reads and writes that throw on failure, and a temporary working folder.
 * Bytes and text share one reader and one writer, both in binary mode, so line ends stay as they
 * are on Windows too.
 */
#include "support/harness/files.h"

#include <fstream>
#include <random>
#include <stdexcept>

#include "media/base/bytes.h"

namespace test {

namespace fs = std::filesystem;

fs::path SourcePath(std::string_view relative) {
#ifdef _WIN32
  return (fs::path("Z:" KEST_SOURCE_DIR) / relative).make_preferred();  // Wine's drive for the host's root.
#else
  return fs::path(KEST_SOURCE_DIR) / relative;
#endif
}

std::vector<std::byte> ReadBytes(const fs::path& path) {
  std::vector<std::byte> bytes(fs::file_size(path));
  std::ifstream file(path, std::ios::binary);
  if (!file.read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes)))
    throw std::runtime_error("cannot read " + path.string());
  return bytes;
}

std::string ReadText(const fs::path& path) { return std::string(varur::AsText(ReadBytes(path))); }

void WriteBytes(const fs::path& path, std::span<const std::byte> bytes) { WriteText(path, varur::AsText(bytes)); }

void WriteText(const fs::path& path, std::string_view text) {
  // A bare file name has an empty parent, which cannot be created.
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): the size goes with it.
  if (!file.write(text.data(), std::ssize(text)).flush()) throw std::runtime_error("cannot write " + path.string());
}

ScratchFolder::ScratchFolder() : previous_(fs::current_path()) {
  std::random_device random;
  // create_directory returns false for a folder that already exists, so a name in use leads to
  // another draw.
  do {
    path_ = fs::temp_directory_path() / ("kest-test-" + std::to_string(random()));
  } while (!fs::create_directory(path_));
  fs::current_path(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The folder is left before it is removed, as Windows does not delete a process's current
  // folder. Errors are swallowed because a destructor must not throw.
  fs::current_path(previous_, ignored);
  fs::remove_all(path_, ignored);
}

}  // namespace test
