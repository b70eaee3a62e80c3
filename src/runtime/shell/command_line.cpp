/*
 * Reads the options from the text one word at a time, skipping white space before each.
 */
#include "runtime/shell/command_line.h"

#include <algorithm>

namespace kest {

CommandLine ParseCommandLine(std::string_view text) {
  constexpr int kMaxWords = 40;
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  int wordsTaken = 0;
  const auto takeWord = [&] {
    ++wordsTaken;
    text.remove_prefix(std::min(text.find_first_not_of(kSpace), text.size()));
    const std::string_view word = text.substr(0, text.find_first_of(kSpace));
    text.remove_prefix(word.size());
    return word;
  };

  CommandLine options;
  while (!text.empty() && wordsTaken < kMaxWords) {
    const std::string_view word = takeWord();
    if (word == "Test_Of_Main") options.testPlay = true;
    if (word == "Use_Debug_Window") options.debugWindow = true;
    // The folder is taken as a word of its own, so it counts towards the forty and is not itself
    // tested as an option.
    if (word == "-f") options.dataFolderName = std::string(takeWord()) + "/";
  }
  return options;
}

}  // namespace kest
