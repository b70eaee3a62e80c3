// The machine that the shell sees in the native build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct ShellMachine {
  std::string language = "English";
  int colorBits = 32;
  std::uint64_t freeMemory = 1 << 30;

  std::vector<std::u16string> privateFonts;
  std::vector<std::string> messageBoxes;  // Each as its title, a line feed and its text.
};

ShellMachine& Machine();

}  // namespace test
