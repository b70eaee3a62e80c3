// The program's options.
#pragma once

#include <string>
#include <string_view>

#include "runtime/support/game_paths.h"

namespace kest {

struct CommandLine {
  bool testPlay = false;                               // Test_Of_Main
  bool debugWindow = false;                            // Use_Debug_Window
  std::string dataFolderName{kDefaultDataFolderName};  // -f FOLDER
};

// Words are split at white space, without quoting. Unknown ones, and all after the fortieth, are ignored.
CommandLine ParseCommandLine(std::string_view text);

}  // namespace kest
