// Counts the frames of each second, and the seconds played.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/presentation/screen/screen_state.h"

namespace kest {

// It lasts as long as the process, and writes what it measures into the screen state.
class FrameMeter {
 public:
  // After each frame.
  void CountFrame(std::int64_t nowMs, ScreenState& screen);
  // Brings the play time up to date in between.
  void MeasureFrameTiming(std::int64_t nowMs, ScreenState& screen);

 private:
  bool started_ = false;
  std::int64_t halfSecondStartMs_ = 0;
  std::int64_t secondStartMs_ = 0;
  int frames_ = 0;
  std::array<int, 2> lastHalves_{};
};

}  // namespace kest
