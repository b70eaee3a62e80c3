/*
 * Runs the command through the C library's shell and throws unless it returns 0.
 */
#include <cstdlib>
#include <stdexcept>

#include "support/movie_files/movie_files.h"

namespace test {

void RunInCurrentFolder(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("Failed: " + command);
}

}  // namespace test
