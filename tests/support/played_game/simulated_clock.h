// A clock that moves only by waiting, so that a test plays as fast as it can and always the same.
#pragma once

#include <functional>

#include "runtime/shell/frame_clock.h"

namespace test {

class SimulatedClock : public kest::FrameClock {
 public:
  static constexpr int kPumpUs = 50;  // So that a loop which spins on the clock ends.

  std::int64_t NowUs() override { return nowUs; }

  void WaitMs(int milliseconds) override {
    nowUs += milliseconds * std::int64_t{1000};
    if (onWait) onWait();
  }

  bool Pump() override {
    nowUs += kPumpUs;
    return !pumpsLibrary || FrameClock::Pump();
  }

  std::int64_t nowUs = 0;
  bool pumpsLibrary = true;
  // Also runs in each pass of a modal wait, where a test has no other way to act.
  std::function<void()> onWait;
};

}  // namespace test
