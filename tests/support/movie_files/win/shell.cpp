/*
 * Runs the command on the host, in the current folder under its host path.
 */
#include "support/harness/win/host.h"
#include "support/movie_files/movie_files.h"

namespace test {

void RunInCurrentFolder(const std::string& command) {
  RunOnHost("cd " + HostPath(std::filesystem::current_path()) + " && " + command);
}

}  // namespace test
