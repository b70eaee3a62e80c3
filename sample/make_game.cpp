// Writes the sample game in both of its forms.
#include <cstdio>
#include <exception>

#include "sample/sample_game.h"
#include "support/harness/files.h"

// Exceptions from building, writing or packing end in status 1, a wrong number of arguments in 2.
// If packing fails, the folder is already written.
int main(int argc, char** argv) try {
  if (argc != 3) {
    std::fputs("usage: make_game DATA_FOLDER ARCHIVE\n", stderr);
    return 2;
  }
  const test::GameBuilder game = sample::DescribeGame();
  game.WriteTo(argv[1]);
  test::WriteBytes(argv[2], game.Pack());
} catch (const std::exception& error) {
  std::fprintf(stderr, "make_game: %s\n", error.what());
  return 1;
}
