// The test harness against the real desktop.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <windows.h>

#include "support/harness/win/dialog_watch.h"
#include "support/harness/win/host.h"

namespace test {
namespace {

TEST(Harness, ReportsMessageBoxesInsteadOfHanging) {
  EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(MessageBoxW(nullptr, L"壊れた", L"Oops", MB_OK), "Oops\n壊れた");
  ExpectDialog dialog;
  MessageBoxW(nullptr, L"text", L"caption", MB_OK);
  EXPECT_EQ(dialog.Text(), "caption\ntext");
}

// Every test program makes a watch and ends it, often just as the watch wakes. Once in hundreds of ends a stop token
// left it waiting for ever.
TEST(Harness, EndsADialogWatchAtOnce) {
  for (int i = 0; i < 1000; ++i) {
    const DialogWatch watch;
    Sleep(2 + i % 4);  // So that it is waiting.
  }
}

TEST(Harness, RunsHostCommands) {
  EXPECT_EQ(RunOnHost("echo $((6 * 7))"), "42\n");
  EXPECT_THROW(RunOnHost("exit 3"), std::runtime_error);
  EXPECT_FALSE(HostCommand("sleep 600").Finished());
}

}  // namespace
}  // namespace test
