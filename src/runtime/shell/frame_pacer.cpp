#include "runtime/shell/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace kest {
namespace {

constexpr double kFrameMs = 16.6;
constexpr int kLowestPreciseFps = 54;
constexpr int kPreciseSleepMs = 16;
constexpr int kPreciseFrameUs = 16'650;

int Rounded(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

FramePacer::FramePacer(FrameClock& clock, int frameDivisor)
    : clock_(clock),
      normalPeriodMs_(Rounded(kFrameMs * frameDivisor)),
      threePeriodsMs_(Rounded(kFrameMs * frameDivisor * 3.0)),
      elapsedMs_{normalPeriodMs_, normalPeriodMs_, normalPeriodMs_},
      lastFrameUs_(clock.NowUs()) {}

bool FramePacer::WaitForFrame(int measuredFps, float drawnShare) {
  drawCredit_ += drawnShare;
  elapsedMs_ = {clock_.NowMs() - lastFrameUs_ / 1000, elapsedMs_[0], elapsedMs_[1]};

  bool hasTime = true;
  if (hurriedPeriodMs_) {
    hasTime = WaitCoarsely(*hurriedPeriodMs_, 3 * *hurriedPeriodMs_);
  } else if (measuredFps >= kLowestPreciseFps) {
    WaitPrecisely();
  } else {
    hasTime = WaitCoarsely(normalPeriodMs_, threePeriodsMs_);
  }
  lastFrameUs_ = clock_.NowUs();
  return hasTime && drawCredit_ >= 1;
}

void FramePacer::NoteDrawn(bool drawn) {
  lastDrew_ = drawn;
  if (drawn) drawCredit_ = 0;
}

// Sleeping is too coarse for the last stretch.
void FramePacer::WaitPrecisely() {
  clock_.WaitMs(static_cast<int>(std::max<std::int64_t>(owedWaitMs_ + kPreciseSleepMs - elapsedMs_[0], 0)));
  while (clock_.Pump() && clock_.NowUs() - lastFrameUs_ <= kPreciseFrameUs) continue;
  owedWaitMs_ = 0;
}

// False for a frame to leave undrawn, which never happens twice in a row.
bool FramePacer::WaitCoarsely(int periodMs, int threePeriodsMs) {
  const std::int64_t overrun = elapsedMs_[0] - periodMs;
  lateMs_ = lastDrew_ ? lateMs_ + std::max<std::int64_t>(overrun, 0) : overrun;
  if (lateMs_ > 0) {
    skippedLast_ = !skippedLast_;
    if (!skippedLast_) lateMs_ = 0;
    return !skippedLast_;
  }

  if (lastDrew_) {
    const auto wait = std::max<std::int64_t>(threePeriodsMs - elapsedMs_[0] - elapsedMs_[1] - elapsedMs_[2], 0);
    clock_.WaitMs(static_cast<int>(wait));
    elapsedMs_[0] += wait;
    owedWaitMs_ -= wait;
  }
  skippedLast_ = false;
  return true;
}

}  // namespace kest
