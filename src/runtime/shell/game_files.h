// The files that the start-up looks for on the disk itself: the game's archives and its fonts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kest {

// Checks that the game's data is there and that its archives are of one readable kind, and gives the library their
// extension and key. False after telling the player why the game cannot start.
bool OpenGameArchives();

// The fonts in the game folder and the data folder, usable by name while this lives.
class PrivateFonts {
 public:
  PrivateFonts();
  PrivateFonts(const PrivateFonts&) = delete;
  PrivateFonts& operator=(const PrivateFonts&) = delete;
  ~PrivateFonts();

 private:
  std::vector<std::u16string> paths_;
};

// Keeps the smaller archives in memory while it lives, as far as a share of the free memory goes.
class PreloadedArchives {
 public:
  explicit PreloadedArchives(std::uint64_t availableMemory);
  PreloadedArchives(const PreloadedArchives&) = delete;
  PreloadedArchives& operator=(const PreloadedArchives&) = delete;
  ~PreloadedArchives();

  const std::vector<std::string>& Paths() const { return paths_; }

 private:
  std::vector<std::string> paths_;
};

}  // namespace kest
