// Keeps the mix from clipping: a frame that is too loud turns everything down, and the gain then returns in a line.
#pragma once

#include <span>
#include <type_traits>

#include "media/audio/voice.h"

namespace varur {

// Works frame by frame and keeps its state between calls, so a release may run on through several
// blocks. Both sides share one gain, which leaves the stereo image alone.
class Limiter {
 public:
  explicit Limiter(int releaseFrames = 0) : releaseFrames_(releaseFrames) {}

  template <typename T>
  void Apply(std::span<MixFrame<T>> mix) {
    for (MixFrame<T>& frame : mix) {
      // With a trigger of 0.5 and a release of 100 frames, the gain is 0.75 after 50. A release of
      // 0 never divides, because the limiter is then inactive again before the next frame.
      float gain = active_ ? trigger_ + (1 - trigger_) * static_cast<float>(elapsed_) / releaseFrames_ : 1;
      gain = GainThatFits(frame.left, gain);
      // Tested with the left side's gain. If it still does not fit, its own gain is lower, so the
      // left side fits too.
      gain = GainThatFits(frame.right, gain);
      if (!active_) continue;

      frame = {Scaled(frame.left, gain), Scaled(frame.right, gain)};
      active_ = ++elapsed_ < releaseFrames_;
    }
  }

 private:
  template <typename T>
  static T Scaled(T value, float gain) {
    return static_cast<T>(static_cast<float>(value) * gain);
  }

  template <typename T>
  float GainThatFits(T value, float gain) {
    constexpr T kHighest = std::is_floating_point_v<T> ? 1 : 32767;
    constexpr T kLowest = std::is_floating_point_v<T> ? -1 : -32768;
    const T tested = active_ ? Scaled(value, gain) : value;
    if (tested >= kLowest && tested <= kHighest) return gain;

    active_ = true;
    elapsed_ = 0;
    // An integer sample of 65534 gives about 0.5, which brings it down to 32767.
    trigger_ = static_cast<float>(tested > 0 ? kHighest : kLowest) / static_cast<float>(value);
    return trigger_;
  }

  int releaseFrames_;
  bool active_ = false;
  float trigger_ = 1;
  int elapsed_ = 0;
};

}  // namespace varur
