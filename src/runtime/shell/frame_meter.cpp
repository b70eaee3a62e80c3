#include "runtime/shell/frame_meter.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace kest {

void FrameMeter::CountFrame(std::int64_t nowMs, ScreenState& screen) {
  ++frames_;
  if (started_ && nowMs - halfSecondStartMs_ >= 500) {
    lastHalves_ = {std::exchange(frames_, 0), lastHalves_[0]};
    halfSecondStartMs_ = nowMs;
  }
  MeasureFrameTiming(nowMs, screen);
}

void FrameMeter::MeasureFrameTiming(std::int64_t nowMs, ScreenState& screen) {
  if (!std::exchange(started_, true)) halfSecondStartMs_ = secondStartMs_ = nowMs;
  const std::int64_t seconds = (nowMs - secondStartMs_) / 1000;
  secondStartMs_ += seconds * 1000;

  // Events and saves can set the play time to anything.
  screen.playSeconds =
      static_cast<int>(std::min<std::int64_t>(screen.playSeconds + seconds, std::numeric_limits<int>::max()));
  screen.millisecondsIntoSecond = static_cast<int>(nowMs - secondStartMs_);
  screen.measuredFps = lastHalves_[0] + lastHalves_[1];
}

}  // namespace kest
