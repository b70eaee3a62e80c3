// Waits for each frame's time, and decides whether there is time to draw it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "runtime/shell/frame_clock.h"

namespace kest {

// A game that reaches about 60 frames a second is paced to the microsecond. Any other is paced in milliseconds over
// its last three frames, and leaves every other frame undrawn while it is behind.
class FramePacer {
 public:
  FramePacer(FrameClock& clock, int frameDivisor);

  // Returns whether to draw the frame. `drawnShare` is the part of the frames that the player wants drawn.
  bool WaitForFrame(int measuredFps, float drawnShare);
  void NoteDrawn(bool drawn);
  bool LastFrameDrew() const { return lastDrew_; }

  // Runs the frames at this shorter period, whatever rate is measured; nothing is the normal pace.
  void Hurry(std::optional<int> periodMs) { hurriedPeriodMs_ = periodMs; }

 private:
  void WaitPrecisely();
  bool WaitCoarsely(int periodMs, int threePeriodsMs);

  FrameClock& clock_;
  int normalPeriodMs_;
  int threePeriodsMs_;
  std::optional<int> hurriedPeriodMs_;

  std::array<std::int64_t, 3> elapsedMs_;  // Of the last frames, the newest first.
  std::int64_t lastFrameUs_;
  std::int64_t owedWaitMs_ = 0;  // What the coarse pacing has waited since the precise one last ran, negated.
  std::int64_t lateMs_ = 0;
  bool skippedLast_ = false;
  bool lastDrew_ = false;
  float drawCredit_ = 0;
};

}  // namespace kest
