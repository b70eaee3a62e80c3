// Band-limited interpolation with a windowed sinc, in fixed point.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "media/audio/pitch.h"
#include "media/audio/wave_data.h"
#include "media/base/bytes.h"

namespace varur {
namespace {

// 1.0 in fixed point, and also the peak of the sine table.
constexpr int kOne = 16384;
constexpr int kTurn = 65536;
// Places between two source frames are told apart to 1/128 of a frame.
constexpr int kStepsPerFrame = 128;
constexpr int kTapsEachSide = 64;
// The window is a raised cosine, one turn of which spans 257 frames.
constexpr int kWindowSteps = 257 * kStepsPerFrame;
constexpr int kPiPerStep = 402;  // kOne * pi / kStepsPerFrame

// The mask works because kTurn is a power of two. It also brings negative angles into the table,
// as for taps that lie after the centre.
int Sine(std::int64_t angle) { return SoundSineTable()[angle & (kTurn - 1)]; }

// The weight of a frame that lies this many steps away.
float Coefficient(std::int64_t distance) {
  // One frame is half a turn, so the sinc is zero at every whole frame but its own. Half a frame
  // away, at distance 64, the angle is 16384, the sine 16384 and the sinc 16384 * 16384 / (64 *
  // 402) = 10433, about 0.64.
  const std::int64_t halfTurns = distance * (kTurn / 2 / kStepsPerFrame);
  const std::int64_t sinc = distance == 0 ? kOne : Sine(halfTurns) * kOne / (distance * kPiPerStep);
  const int window = kOne / 2 + Sine(distance * kTurn / kWindowSteps + kTurn / 4) * (kOne / 2) / kOne;
  const std::int64_t weight = window * sinc / kOne;
  return static_cast<float>(weight);
}

void ResampleFloats(const Wave& source, Wave& destination) {
  const int channels = source.format.channels;
  const std::int64_t sourceFrames = source.Frames();
  const std::int64_t frames = destination.Frames();
  // These zeros are the result when there are more than two channels or the source is empty.
  std::ranges::fill(destination.data, std::byte{0});
  if (channels > 2 || sourceFrames == 0) return;

  for (std::int64_t frame = 0; frame < frames; ++frame) {
    // The taps lie around this frame's place in the source, and are weighed from the place of the next.
    const std::int64_t here = frame * sourceFrames;
    // Rounded up here and down for the last tap, then cut to the source's ends. Frames beyond the
    // ends add nothing, as if they were silent.
    const std::int64_t first = std::max<std::int64_t>((here + frames - 1) / frames - kTapsEachSide, 0);
    const std::int64_t last = std::min(here / frames + kTapsEachSide, sourceFrames - 1);
    const std::int64_t next = here + sourceFrames;
    // Whole frames and the remainder are scaled apart, so that the large product `next` is not
    // itself multiplied by 128. From 300 frames to 200, the first output frame has next = 300 and
    // gets 128 + 64 = 192 steps, or 1.5 frames.
    const std::int64_t centre = next / frames * kStepsPerFrame + next % frames * kStepsPerFrame / frames;

    std::array<float, 2> sums{};
    for (std::int64_t tap = first; tap <= last; ++tap) {
      const float coefficient = Coefficient(centre - tap * kStepsPerFrame);
      const std::byte* const samples = &source.data[source.format.BytesOf(tap)];
      for (int channel = 0; channel < channels; ++channel)
        sums[channel] += coefficient * LoadLittleEndian<float>(samples + channel * sizeof(float)) / kOne;
    }
    for (int channel = 0; channel < channels; ++channel)
      StoreLittleEndian(&destination.data[destination.format.BytesOf(frame) + channel * sizeof(float)], sums[channel]);
  }
}

}  // namespace

std::span<const std::int16_t, 65536> SoundSineTable() {
  // Built once, by the first caller; the language makes other threads wait for it.
  static const std::array<std::int16_t, kTurn> table = [] {
    std::array<std::int16_t, kTurn> values;
    for (int n = 0; n < kTurn; ++n)
      values[n] = static_cast<std::int16_t>(std::trunc(std::sin(2 * std::numbers::pi * n / kTurn) * kOne));
    return values;
  }();
  return table;
}

bool ResampleWave(const Wave& source, Wave& destination) {
  if (source.format != destination.format || source.Frames() == destination.Frames()) return false;
  if (source.format.IsFloat()) {
    ResampleFloats(source, destination);
    return true;
  }
  // Integer samples go through float copies, and the destination is written only by the last
  // conversion.
  const auto from = MakeFloatWave(source);
  auto to = AllocateWave(AsFloatFormat(source.format), destination.Frames());
  if (!from || !to) return false;
  ResampleFloats(*from, *to);
  return ConvertWaveFloatToInt(*to, destination);
}

}  // namespace varur
