// The machine that the shell sees in the native build.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "media/base/geometry.h"

namespace test {

struct LogDialog {
  varur::Point corner;
  void (*pressSave)();
  std::string text{};
};

struct ShellMachine {
  std::string language = "English";
  int colorBits = 32;
  std::uint64_t freeMemory = 1 << 30;
  varur::Size fullScreenClient{1920, 1017};

  std::vector<std::u16string> privateFonts;
  std::vector<std::string> messageBoxes;  // Each as its title, a line feed and its text.
  std::vector<std::string> openedDocuments;
  std::optional<LogDialog> logDialog;
};

ShellMachine& Machine();

}  // namespace test
