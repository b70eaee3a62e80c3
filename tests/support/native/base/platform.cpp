// Clocks and threads from the standard library.
#include "media/base/platform.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace varur::platform {

// Wraps to 0 after 2^32 milliseconds, about 49.7 days, so compare times by unsigned difference.
std::uint32_t MultimediaMilliseconds() { return static_cast<std::uint32_t>(PerformanceCounter() / 1'000'000); }

std::uint64_t PerformanceCounter() {
  return std::chrono::nanoseconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Must match PerformanceCounter, which counts nanoseconds.
std::uint64_t PerformanceFrequency() { return 1'000'000'000; }

int BeginTimerPeriod() { return 1; }
void EndTimerPeriod(int) {}

void SleepFor(int milliseconds) {
  // A zero gives up the rest of the time slice, as a sleep of no length need not.
  if (milliseconds == 0) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

DateData LocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local;
  // Fills the caller's struct, where localtime would share one between threads.
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// The library may answer 0 when it cannot tell.
int ProcessorCount() { return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1); }
void SetPriority(std::thread&, ThreadPriority) {}

void WriteToDebugger(const std::u16string&) {}

}  // namespace varur::platform
