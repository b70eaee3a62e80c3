/*
 * Checks the library's clocks and waits against the standard clock, and that its threads start
 * only when told to. Pumping is observed through a library hook, which is global and so is reset
 * afterwards.
 */
#include "media/base/clock.h"

#include <gmock/gmock.h>

#include <chrono>

#include "media/base/library_state.h"
#include "media/base/scope_exit.h"
#include "media/base/thread.h"
#include "support/log_capture/log_capture.h"

namespace varur {
namespace {

using namespace std::chrono_literals;

TEST(Clock, AgreesWithTheSystemInEveryUnit) {
  const test::LogCapture log;
  InitializeClocks();
  const ScopeExit terminate(TerminateClocks);
  EXPECT_THAT(log.Text(), testing::HasSubstr("を使用します"));

  const auto before = std::chrono::steady_clock::now();
  const std::uint64_t start = GetTickMicroseconds();
  WaitMilliseconds(30);
  const std::chrono::microseconds measured(GetTickMicroseconds() - start);
  EXPECT_GE(measured, 29ms);
  // The outer time includes the calls around the measured span; the rest is slack for differing
  // clocks.
  EXPECT_LE(measured, (std::chrono::steady_clock::now() - before) * 1.1 + 20ms);

  constexpr std::uint64_t kYear = 365ULL * 24 * 3600 * 1000;
  // Multiplying a year's count by a billion before dividing would overflow 64 bits.
  EXPECT_EQ(PerfCountToNanoseconds(MillisecondsToPerfCount(kYear)), kYear * 1'000'000);
  EXPECT_GE(GetLocalDateTime().year, 2020);
}

TEST(Clock, OnlyALongWaitPumpsAndAQuitEndsIt) {
  static int passes;
  passes = 0;
  SetLibraryHooks({.pump = [] { return ++passes == 3 ? -1 : 0; }});
  WaitMilliseconds(-1);
  WaitMilliseconds(4);
  EXPECT_EQ(passes, 0);
  // An hour is asked for, but the third pump reports a quit.
  WaitMilliseconds(3'600'000);
  EXPECT_EQ(passes, 3);
  SetLibraryHooks({});
}

TEST(LibThread, RunsOnlyOnceResumed) {
  int runs = 0;
  LibThread thread;
  EXPECT_FALSE(thread.Resume());
  ASSERT_TRUE(thread.Create([&] { ++runs; }));
  // Closing a thread that was never resumed must not run its function.
  thread.Close();
  EXPECT_EQ(runs, 0);

  ASSERT_TRUE(thread.Create([&] { ++runs; }));
  EXPECT_TRUE(thread.Resume());
  EXPECT_FALSE(thread.Resume());
  thread.Close();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(thread.HasHandle());
}

}  // namespace
}  // namespace varur
