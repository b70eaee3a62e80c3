/*
 * Provides time, sleeps and waits on top of two system clocks, the performance counter and the
 * millisecond multimedia timer. InitializeClocks compares them and sets one flag, which
 * GetPerfCounterValue and the conversions all consult so that a count and its unit match. A count
 * taken before that choice should therefore not be converted after it. GetTickMilliseconds reads
 * the multimedia timer whatever the flag says.
 */
#include "media/base/clock.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include "media/base/library_state.h"
#include "media/base/log.h"
#include "media/base/numeric.h"
#include "media/base/platform.h"

namespace varur {
namespace {

// A sleep may overshoot, so a wait spends this much of its end spinning.
constexpr int kSpinMilliseconds = 4;

std::atomic<bool> multimediaTimerIsFiner;
std::optional<int> timerPeriod;

std::uint64_t CounterFrequency() {
  static const std::uint64_t frequency = platform::PerformanceFrequency();
  return frequency;
}

// The counter is preferred until a test finds the timer finer; a frequency of 0 means there is no
// counter to use.
bool UsesCounter() { return !multimediaTimerIsFiner && CounterFrequency() != 0; }
std::uint64_t CountsPerSecond() { return UsesCounter() ? CounterFrequency() : 1000; }

struct ChangeCounts {
  int timer = 0;
  int counter = 0;
};

ChangeCounts CountClockChanges() {
  constexpr int kEnoughChanges = 60;
  constexpr std::uint32_t kLongestMilliseconds = 1000;

  ChangeCounts changes;
  const std::uint32_t start = platform::MultimediaMilliseconds();
  std::uint32_t timer = start;
  std::uint64_t counter = platform::PerformanceCounter();
  // Ends once the faster clock has changed 60 times, or after about a second if both are coarse.
  // The unsigned difference stays right when the timer wraps.
  while (std::max(changes.timer, changes.counter) < kEnoughChanges && timer - start < kLongestMilliseconds) {
    const std::uint32_t newTimer = platform::MultimediaMilliseconds();
    const std::uint64_t newCounter = platform::PerformanceCounter();
    // Adds one per round however far the clock jumped, so this measures how often it updates, not
    // how much time passed.
    changes.timer += newTimer != timer;
    changes.counter += newCounter != counter;
    timer = newTimer;
    counter = newCounter;
  }
  return changes;
}

}  // namespace

void InitializeClocks() {
  // Begun once even if this is called again, so that the single EndTimerPeriod in TerminateClocks
  // matches it.
  if (!timerPeriod) timerPeriod = platform::BeginTimerPeriod();
  if (CounterFrequency() == 0) return;

  AddLogTextU16(u"タイマーの精度を検査します\n");
  const ChangeCounts changes = CountClockChanges();
  AddLogFormatU16(u"精度結果 更新回数 マルチメディアタイマー：%d  パフォーマンスカウンター：%d", changes.timer,
                  changes.counter);
  // A tie keeps the counter.
  multimediaTimerIsFiner = changes.timer > changes.counter;
  if (multimediaTimerIsFiner) {
    AddLogFormatU16(u"Multi Media Timer を使用します Timer 精度 : %d.00 ms ", *timerPeriod);
  } else {
    AddLogFormatU16(u"パフォーマンスカウンターを使用します タイマー精度 : %lf KHz ",
                    static_cast<double>(CounterFrequency()) / 1000);
  }
}

void TerminateClocks() {
  if (timerPeriod) platform::EndTimerPeriod(*timerPeriod);
  timerPeriod.reset();
}

// Clearing the top bit keeps the result from being negative: 0x80000000 becomes 0.
int GetTickMilliseconds() { return static_cast<int>(platform::MultimediaMilliseconds() & 0x7FFFFFFF); }
std::uint64_t GetTickMicroseconds() { return PerfCountToMicroseconds(GetPerfCounterValue()); }

std::uint64_t GetPerfCounterValue() {
  return UsesCounter() ? platform::PerformanceCounter() : platform::MultimediaMilliseconds();
}

std::uint64_t MillisecondsToPerfCount(std::uint64_t milliseconds) {
  // At 10,000,000 counts per second 5 ms become 50,000; on the multimedia timer they stay 5.
  return MultiplyDivide(milliseconds, CountsPerSecond(), 1000);
}

std::uint64_t PerfCountToMicroseconds(std::uint64_t count) {
  return MultiplyDivide(count, 1'000'000, CountsPerSecond());
}

std::uint64_t PerfCountToNanoseconds(std::uint64_t count) {
  return MultiplyDivide(count, 1'000'000'000, CountsPerSecond());
}

void SleepMilliseconds(int milliseconds) { platform::SleepFor(std::max(milliseconds, 0)); }

void WaitMilliseconds(int milliseconds) {
  const std::uint64_t start = GetPerfCounterValue();
  const auto isBefore = [start](int time) {
    // The first test ends a zero or negative wait at once and keeps a negative time from becoming
    // a huge unsigned one.
    return time > 0 && GetPerfCounterValue() - start < MillisecondsToPerfCount(time);
  };
  // A wait of 20 ms sleeps in steps of 1 ms until 16 have passed, then spins through the rest. One
  // of 4 ms or less only spins and does not pump.
  while (milliseconds > kSpinMilliseconds && isBefore(milliseconds - kSpinMilliseconds)) {
    if (PumpWhileWaiting() != 0) return;
    SleepMilliseconds(1);
  }
  while (isBefore(milliseconds)) continue;
}

DateData GetLocalDateTime() { return platform::LocalDateTime(); }

}  // namespace varur
