// Finds the period of the waveform again and again, and each time cross-fades over one period dropped or added.
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "media/audio/pitch.h"
#include "media/base/bytes.h"
#include "media/base/numeric.h"
#include "media/base/tracked.h"

namespace varur {
namespace {

// The ratio of the lengths is kept in these steps.
constexpr std::int64_t kRatioOne = 512;

template <typename Sample>
class Stretcher {
 public:
  Stretcher(const Wave& source, Wave& destination)
      : source_(source),
        destination_(destination),
        sourceFrames_(source.Frames()),
        frames_(destination.Frames()),
        shortestPeriod_(std::max(source.format.rate / 200, 1)),
        longestPeriod_(source.format.rate / 50),
        comparedFrames_(source.format.rate / 100),
        window_(longestPeriod_ + comparedFrames_, TrackedAllocator<Number>()) {}

  void Run() {
    if (frames_ == 0) return;
    const std::int64_t ratio = DoubleToInt64(static_cast<double>(sourceFrames_) / frames_ * kRatioOne);
    // A change too small for the ratio to show is made by cutting off the end.
    if (ratio == kRatioOne) return Copy(0, 0, frames_);

    while (in_ < sourceFrames_ && out_ < frames_) {
      if (ratio > kRatioOne) {
        DropPeriod(FindPeriod(), ratio);
      } else {
        AddPeriod(FindPeriod(), ratio);
      }
    }
    // A cross-fade may have run past the output position, when more than every other frame is dropped.
    Copy(sourceFrames_, written_, frames_ - written_);
  }

 private:
  static constexpr bool kIsByte = sizeof(Sample) == 1;
  static constexpr Sample kSilence = kIsByte ? 128 : 0;
  using Number = std::conditional_t<std::is_floating_point_v<Sample>, float, std::int64_t>;
  static constexpr Number kFullScale = std::is_floating_point_v<Sample> ? 1 : kIsByte ? 128 : 32768;

  static std::int64_t Nearest(std::int64_t dividend, std::int64_t divisor) {
    return (dividend * kRatioOne / divisor + kRatioOne / 2) / kRatioOne;
  }

  // `span` is how long the output must run, the cross-fade included, for one period less to give the ratio.
  void DropPeriod(int period, std::int64_t ratio) {
    const std::int64_t span = Nearest(period * kRatioOne, ratio - kRatioOne);
    CrossFade(in_, in_ + period, out_, period);
    Copy(in_ + 2 * period, out_ + period, span - period);
    in_ += period + span;
    out_ += span;
  }

  void AddPeriod(int period, std::int64_t ratio) {
    const std::int64_t span = Nearest(period * ratio, kRatioOne - ratio);
    Copy(in_, out_, period);
    CrossFade(in_ + period, in_, out_ + period, period);
    Copy(in_ + period, out_ + 2 * period, span - period);
    in_ += span;
    out_ += period + span;
  }

  // The lag at which the first channel is most like itself.
  int FindPeriod() {
    for (std::size_t i = 0; i < window_.size(); ++i) window_[i] = Read(in_ + i, 0) - kSilence;
    int best = shortestPeriod_;
    Number bestLikeness = 0;
    for (int lag = shortestPeriod_; lag <= longestPeriod_; ++lag) {
      Number likeness = 0;
      for (int i = 0; i < comparedFrames_; ++i) likeness += window_[i] * window_[i + lag] / kFullScale;
      if (likeness <= bestLikeness) continue;
      best = lag;
      bestLikeness = likeness;
    }
    return best;
  }

  void CrossFade(std::int64_t fadingOut, std::int64_t fadingIn, std::int64_t to, int length) {
    Write(to, length, [&](std::int64_t i, int channel) {
      return ((length - i) * Read(fadingOut + i, channel) + i * Read(fadingIn + i, channel)) / length;
    });
  }

  void Copy(std::int64_t from, std::int64_t to, std::int64_t length) {
    Write(to, length, [&](std::int64_t i, int channel) { return Read(from + i, channel); });
  }

  // Past its end the source is silent, and the destination takes nothing.
  Number Read(std::int64_t frame, int channel) const {
    return frame < sourceFrames_ ? LoadLittleEndian<Sample>(&source_.data[Offset(frame, channel)]) : kSilence;
  }

  void Write(std::int64_t to, std::int64_t length, auto valueAt) {
    const std::int64_t count = std::min(length, frames_ - to);
    for (std::int64_t i = 0; i < count; ++i) {
      for (int channel = 0; channel < source_.format.channels; ++channel)
        StoreLittleEndian(&destination_.data[Offset(to + i, channel)], static_cast<Sample>(valueAt(i, channel)));
    }
    written_ = std::max(written_, to + count);
  }

  std::size_t Offset(std::int64_t frame, int channel) const {
    return source_.format.BytesOf(frame) + channel * sizeof(Sample);
  }

  const Wave& source_;
  Wave& destination_;
  const std::int64_t sourceFrames_;
  const std::int64_t frames_;
  const int shortestPeriod_;  // 5 ms
  const int longestPeriod_;   // 20 ms
  const int comparedFrames_;  // 10 ms
  TrackedVector<Number> window_;
  std::int64_t in_ = 0;
  std::int64_t out_ = 0;
  std::int64_t written_ = 0;  // Every frame before this one.
};

}  // namespace

bool TimeStretchWave(const Wave& source, Wave& destination) {
  if (source.format != destination.format || source.Frames() == destination.Frames()) return false;
  const WaveFormat& format = source.format;
  if (format.channels > 2) return true;
  if (format.IsFloat()) {
    Stretcher<float>(source, destination).Run();
  } else if (format.bits == 8) {
    Stretcher<std::uint8_t>(source, destination).Run();
  } else if (format.bits == 16) {
    Stretcher<std::int16_t>(source, destination).Run();
  }
  return true;
}

}  // namespace varur
