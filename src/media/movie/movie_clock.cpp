/*
 * Does the arithmetic between frames and time with whole numbers. FrameRate converts by an exact
 * fraction, while MovieClock adds up elapsed microseconds, scaled by the play rate, and derives
 * the frame from them with a 16-bit fixed-point rate.
 */
#include "media/movie/movie_clock.h"

#include <algorithm>
#include <utility>

#include "media/base/numeric.h"

namespace varur {
namespace {

// Between these, no product of a frame number and a time unit leaves 64 bits.
constexpr std::uint64_t kMostSecondsPerFrame = 400;
constexpr std::uint64_t kMostFramesPerSecond = 1'000'000;

constexpr double kFastestPlayRate = 65536;

}  // namespace

std::optional<FrameRate> FrameRate::Of(std::uint32_t numerator, std::uint32_t denominator) {
  // A zero numerator is refused here as well, since any denominator exceeds 0. A rate of 1/400
  // passes and 1/401 does not.
  if (denominator == 0 || denominator > numerator * kMostSecondsPerFrame) return std::nullopt;
  if (numerator > denominator * kMostFramesPerSecond) return std::nullopt;
  return FrameRate(numerator, denominator);
}

std::int64_t FrameRate::FramesIn(std::int64_t time, std::int64_t unit) const {
  return static_cast<std::int64_t>(MultiplyDivide(time, numerator_, denominator_ * unit));
}

std::int64_t FrameRate::LengthOf(std::int64_t frames, std::int64_t unit) const {
  return static_cast<std::int64_t>(MultiplyDivide(frames, denominator_ * unit, numerator_));
}

std::int64_t FrameRate::FramesInByFixedRate(std::int64_t milliseconds) const {
  constexpr int kFractionBits = 16;
  return static_cast<std::int64_t>(MultiplyDivide(milliseconds * (kMicroseconds / kMilliseconds), Fixed(kFractionBits),
                                                  kMicroseconds << kFractionBits));
}

void MovieClock::Set(int frame, std::uint64_t now) {
  timeBase_ = now;
  Put(frame);
}

void MovieClock::Put(int frame) {
  // At 30 frames a second frame 1 comes to 33333 microseconds, which still counts as frame 0; one
  // more makes it frame 1.
  elapsed_ = MultiplyDivide(frame, kMicroseconds * kOne, framesPerSecond_);
  // Rounded down it would be the end of the frame before, and the next tick would seem to have wrapped around.
  if (std::cmp_less(Frame(), frame)) ++elapsed_;
}

// Time since the last tick is counted at the new rate, because nothing is added up here.
void MovieClock::SetPlayRate(double rate) {
  const bool normal = rate > 0.999999999 && rate <= 1.0000000001;
  // A rate of 0.5 becomes 32768. Zero, a negative rate or NaN gives 0, and the clock stands still.
  playRate_ = normal ? kOne : rate > 0 ? static_cast<std::uint64_t>(std::min(rate, kFastestPlayRate) * kOne) : 0;
}

std::uint64_t MovieClock::Tick(std::uint64_t now) {
  const std::uint64_t before = std::exchange(timeBase_, now);
  // A time earlier than the last one adds nothing, but becomes the new base.
  if (now > before) elapsed_ += MultiplyDivide(now - before, playRate_, kOne);
  return Frame();
}

std::uint64_t MovieClock::Frame() const { return MultiplyDivide(elapsed_, framesPerSecond_, kMicroseconds * kOne); }

}  // namespace varur
