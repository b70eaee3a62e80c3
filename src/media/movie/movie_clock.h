// Turns the time that passes into frame numbers.
#pragma once

#include <cstdint>
#include <optional>

namespace varur {

class FrameRate {
 public:
  // Frames a second. Nothing for a fraction that is no rate, such as one with a zero in it.
  static std::optional<FrameRate> Of(std::uint32_t numerator, std::uint32_t denominator);

  // Time is counted in `unit`s a second and is not negative. Both round down.
  std::int64_t FramesIn(std::int64_t time, std::int64_t unit) const;
  std::int64_t LengthOf(std::int64_t frames, std::int64_t unit) const;

  // The frame of a time by the rate in 16-bit fixed point, as the system's players count it when they are sought.
  // It may fall a frame short of FramesIn: at 30000/1001 a second and a millisecond is still frame 29.
  std::int64_t FramesInByFixedRate(std::int64_t milliseconds) const;

  // Frames a second with `fractionBits` binary places.
  std::uint64_t Fixed(int fractionBits) const { return (numerator_ << fractionBits) / denominator_; }
  double PerSecond() const { return static_cast<double>(numerator_) / static_cast<double>(denominator_); }

 private:
  FrameRate(std::uint64_t numerator, std::uint64_t denominator) : numerator_(numerator), denominator_(denominator) {}

  std::uint64_t numerator_;
  std::uint64_t denominator_;
};

inline constexpr std::int64_t kMilliseconds = 1000;
inline constexpr std::int64_t kMicroseconds = 1'000'000;
inline constexpr std::int64_t kPlatformTicks = 10'000'000;  // Of Media Foundation and DirectShow.

// `now` is in microseconds.
class MovieClock {
 public:
  explicit MovieClock(FrameRate rate) : framesPerSecond_(rate.Fixed(kFractionBits)) {}

  // Puts the clock at the very start of a frame, and starts counting the time from `now`.
  void Set(int frame, std::uint64_t now);
  // The same, but the time since the last tick still counts.
  void Put(int frame);
  void SetPlayRate(double rate);
  // The frame that is due, counted on past the movie's end.
  std::uint64_t Tick(std::uint64_t now);

 private:
  static constexpr int kFractionBits = 16;
  static constexpr std::uint64_t kOne = 1 << kFractionBits;

  std::uint64_t Frame() const;

  std::uint64_t framesPerSecond_;
  std::uint64_t playRate_ = kOne;
  std::uint64_t timeBase_ = 0;
  std::uint64_t elapsed_ = 0;  // Scaled by the play rate.
};

}  // namespace varur
