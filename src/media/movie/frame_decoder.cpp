/*
 * Converts between frame numbers and times, either in whole fractions of the rate or in doubles as
 * the movie's FrameTimes says, and builds the default seek on those conversions.
 */
#include "media/movie/frame_decoder.h"

#include <algorithm>

namespace varur {
namespace {

// The results are far inside 64 bits: no rate is slower than a frame in 400 seconds, and no movie has 2^29 frames.
std::int64_t Truncate(double value) { return static_cast<std::int64_t>(value); }

}  // namespace

std::int64_t LengthMs(const VideoInfo& info) {
  if (info.times == FrameTimes::kExact) return info.rate.LengthOf(info.totalFrames, kMilliseconds);
  return Truncate(1000 / info.rate.PerSecond() * info.totalFrames);
}

std::int64_t FrameTimeUs(const VideoInfo& info) {
  if (info.times == FrameTimes::kExact) return info.rate.LengthOf(1, kMicroseconds);
  return Truncate(1'000'000 / info.rate.PerSecond());
}

std::int64_t FrameStartMs(const VideoInfo& info, int frame) {
  if (info.times == FrameTimes::kExact) return info.rate.LengthOf(frame, kMilliseconds);
  return Truncate(frame * 1000.0 / info.rate.PerSecond());
}

std::int64_t FrameAtMs(const VideoInfo& info, std::int64_t milliseconds) {
  if (info.times == FrameTimes::kExact) return info.rate.FramesIn(milliseconds, kMilliseconds);
  constexpr std::int64_t kPerMillisecond = kMicroseconds / kMilliseconds;
  const auto microseconds = static_cast<double>(milliseconds * kPerMillisecond);
  // At 25 frames a second a frame takes 40000 microseconds, so 100 milliseconds give 2.5 and thus
  // frame 2.
  return Truncate(microseconds / (1'000'000 / info.rate.PerSecond()));
}

std::optional<SeekPoint> FrameDecoder::SeekPointAt(int milliseconds) const {
  const VideoInfo info = Info();
  // With 100 frames at 25 a second the length is 4000: a seek to 3999 lands on frame 99, and one
  // to 4000 is refused.
  if (milliseconds >= LengthMs(info)) return std::nullopt;
  // Holds the result to a frame that exists, however the division rounds.
  const std::int64_t frame = std::min<std::int64_t>(FrameAtMs(info, milliseconds), info.totalFrames - 1);
  return SeekPoint{static_cast<int>(frame), milliseconds};
}

}  // namespace varur
