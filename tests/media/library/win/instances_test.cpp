/*
 * Runs the library with real windows and processes. Two tests end the message pump, one by a close
 * request from the keyboard and one by a quit message, and tell them apart by the close flag. The
 * third starts its own program again to meet the check for a second instance.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "media/base/library_state.h"
#include "media/library/library.h"
#include "media/window/win/hwnd.h"
#include "support/harness/win/host.h"
#include "support/harness/win/program.h"
#include "support/running_library/running_library.h"

namespace varur {
namespace {

TEST(RealLibrary, ClosingTheWindowEndsThePumpForGood) {
  const test::RunningLibrary library;
  EXPECT_TRUE(test::PumpUntil([] {
    // The key press is repeated if two seconds of pumping do not end in -1, so one lost press does
    // not fail the test.
    test::RunOnHost("xdotool key alt+F4");
    return test::PumpUntil([] { return PumpWindowMessages() == -1; }, std::chrono::seconds(2));
  }));
  EXPECT_TRUE(IsWindowCloseRequested());
  EXPECT_EQ(PumpWindowMessages(), -1);
}

TEST(RealLibrary, AQuitMessageEndsThePumpAndTheEndStillTakesTheWindow) {
  const test::RunningLibrary library;
  // Kept from before the shutdown, to ask Windows about the same window afterwards.
  const HWND window = MainHwnd();
  PostQuitMessage(0);
  EXPECT_TRUE(test::PumpUntil([] { return PumpWindowMessages() == -1; }));
  EXPECT_FALSE(IsWindowCloseRequested());
  ShutdownLibrary();
  EXPECT_FALSE(IsWindow(window));
}

// Runs twice: as the test, and as the second instance that the test starts.
TEST(RealLibrary, ASecondInstanceIsRefused) {
  test::ResetLibrarySettings();
  SetWindowTitle("二重起動");
  // With no buffer the call returns the size needed, which is nonzero when the variable is set.
  // The second instance then leaves at once, without the test framework's own exit code, and
  // passes the error code on.
  if (GetEnvironmentVariableW(L"KEST_SECOND_INSTANCE", nullptr, 0))
    std::_Exit(StartupLibrary() < 0 ? GetLastErrorInfo().code : 0);

  ASSERT_EQ(StartupLibrary(), 0);
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  // A new process takes a copy of the environment, so the variable is needed just while the
  // program is being started.
  SetEnvironmentVariableW(L"KEST_SECOND_INSTANCE", L"1");
  const test::Program second(self, L"--gtest_filter=RealLibrary.ASecondInstanceIsRefused");
  SetEnvironmentVariableW(L"KEST_SECOND_INSTANCE", nullptr);
  EXPECT_TRUE(test::PumpUntil([&] { return !second.Running(); }));
  EXPECT_EQ(second.ExitCode(), 0x01010002);
  ShutdownLibrary();
}

}  // namespace
}  // namespace varur
