// The entry point of every test program.
#include <gmock/gmock.h>

#ifdef _WIN32
#include "support/harness/win/dialog_watch.h"
#endif

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
#ifdef _WIN32
  const test::DialogWatch watch(test::DialogWatch::End::kWithProgram);
#endif
  return RUN_ALL_TESTS();
}
