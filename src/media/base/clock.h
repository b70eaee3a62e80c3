// Clocks, waits and the date. They work on any thread, and before InitializeClocks.
#pragma once

#include <cstdint>

namespace varur {

// Raises the system timer's resolution, tests which of the two clocks is finer and logs the choice.
void InitializeClocks();
void TerminateClocks();

// 31 bits: wraps to 0 after about 24.8 days.
int GetTickMilliseconds();
std::uint64_t GetTickMicroseconds();

// The finer clock in its own unit, and conversions from and to that unit.
std::uint64_t GetPerfCounterValue();
std::uint64_t MillisecondsToPerfCount(std::uint64_t milliseconds);
std::uint64_t PerfCountToMicroseconds(std::uint64_t count);
std::uint64_t PerfCountToNanoseconds(std::uint64_t count);

// 0 gives up the rest of the time slice.
void SleepMilliseconds(int milliseconds);

// An exact wait that keeps the window alive, and ends early when the program is to end.
void WaitMilliseconds(int milliseconds);

struct DateData {
  int year = 0;
  int month = 0;  // 1 to 12.
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;

  friend bool operator==(const DateData&, const DateData&) = default;
};

DateData GetLocalDateTime();

}  // namespace varur
