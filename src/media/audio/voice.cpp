#include "media/audio/voice.h"

#include <algorithm>
#include <type_traits>

#include "media/audio/samples.h"

namespace varur {
namespace {

// Both sides of a frame in one register.
using Sides = double __attribute__((vector_size(2 * sizeof(double))));
using FloatSides = float __attribute__((vector_size(2 * sizeof(float))));
using IntSides = int __attribute__((vector_size(2 * sizeof(int))));

// Reads the first two channels of a wave. A mono wave gives its one channel for both.
template <int kBits>
class FrameReader {
 public:
  explicit FrameReader(const Wave& wave)
      : data_(wave.data.data()),
        stride_(wave.format.BlockAlign()),
        toRight_(wave.format.channels > 1 ? kBits / 8 : 0) {}

  Sides operator[](std::size_t frame) const {
    const std::byte* const left = data_ + frame * stride_;
    return __builtin_convertvector(IntSides{LoadSample<kBits>(left), LoadSample<kBits>(left + toRight_)}, Sides);
  }

 private:
  const std::byte* data_;
  std::size_t stride_;
  std::size_t toRight_;
};

void Add(MixFrame<float>& sum, Sides value, FloatSides gain) {
  const FloatSides result = FloatSides{sum.left, sum.right} + __builtin_convertvector(value, FloatSides) * gain;
  sum = {result[0], result[1]};
}

void Add(MixFrame<std::int64_t>& sum, Sides value, FloatSides gain) {
  const Sides scaled = value * __builtin_convertvector(gain, Sides);
  sum.left += static_cast<std::int32_t>(scaled[0]);
  sum.right += static_cast<std::int32_t>(scaled[1]);
}

template <typename T>
FloatSides GainOf(const Voice& voice) {
  const float scale = std::is_floating_point_v<T> ? 0x1p-15f : 1.0f;
  return FloatSides{voice.gain.left * scale, voice.gain.right * scale};
}

double StepOf(const Voice& voice, int outputRate) { return static_cast<double>(voice.frequency) / outputRate; }

// Interpolates linearly between each frame and the next. At the device's own rate that is the frame itself.
template <int kBits, typename T>
bool AddFrames(Voice& voice, double step, std::span<MixFrame<T>> mix) {
  const FrameReader<kBits> wave(*voice.wave);
  const auto length = static_cast<std::size_t>(voice.wave->Frames());
  const FloatSides gain = GainOf<T>(voice);
  const Sides afterEnd = voice.loop ? wave[0] : Sides{};
  const auto following = [&](std::size_t frame) { return frame + 1 < length ? wave[frame + 1] : afterEnd; };

  auto frame = static_cast<std::size_t>(voice.frame);
  double fraction = voice.fraction;
  Sides current = wave[frame];
  Sides next = following(frame);
  for (MixFrame<T>& sum : mix) {
    Add(sum, (next - current) * fraction + current, gain);
    fraction += step;
    if (fraction < 1) continue;

    if (fraction < 2 && frame + 2 < length) [[likely]] {
      fraction -= 1;
      current = next;
      next = wave[++frame + 1];
      continue;
    }
    const auto whole = static_cast<std::size_t>(fraction);
    fraction -= static_cast<double>(whole);
    frame += whole;
    if (frame >= length && !voice.loop) break;
    if (frame >= length) frame %= length;
    current = wave[frame];
    next = following(frame);
  }
  voice.frame = static_cast<int>(std::min(frame, length));
  voice.fraction = frame < length ? fraction : 0;
  return frame < length;
}

// One voice's way through a stretch of its wave that it can neither leave nor step over a frame of: AddFrames's usual
// path.
template <int kBits>
class InnerWalk {
 public:
  InnerWalk(const Voice& voice, double step)
      : wave_(*voice.wave),
        frame_(static_cast<std::size_t>(voice.frame)),
        fraction_(voice.fraction),
        step_(step),
        current_(wave_[frame_]),
        next_(wave_[frame_ + 1]) {}

  Sides Now() const { return (next_ - current_) * fraction_ + current_; }
  void Advance() {
    fraction_ += step_;
    if (fraction_ < 1) return;
    fraction_ -= 1;
    current_ = next_;
    next_ = wave_[++frame_ + 1];
  }
  void Store(Voice& voice) const {
    voice.frame = static_cast<int>(frame_);
    voice.fraction = fraction_;
  }

 private:
  FrameReader<kBits> wave_;
  std::size_t frame_;
  double fraction_;
  double step_;
  Sides current_;
  Sides next_;
};

// A step of up to a frame moves on at most one frame for each of the mix, and the walk reads one frame ahead. Once a
// fraction under 1 has taken its first step to under 2, every later one does too.
bool StaysInside(const Voice& voice, double step, std::size_t frames) {
  const std::int64_t last = std::int64_t{voice.frame} + static_cast<std::int64_t>(frames) + 1;
  return step >= 0 && step <= 1 && voice.fraction >= 0 && voice.fraction < 1 && voice.fraction + step < 2 &&
         voice.frame >= 0 && last < voice.wave->Frames();
}

// Neither voice's steps wait on the other's, so the processor takes them side by side. Each frame still takes the first
// voice before the second.
template <int kBits, typename T>
void AddInnerPair(Voice& first, Voice& second, double firstStep, double secondStep, std::span<MixFrame<T>> mix) {
  InnerWalk<kBits> one(first, firstStep);
  InnerWalk<kBits> two(second, secondStep);
  const FloatSides firstGain = GainOf<T>(first);
  const FloatSides secondGain = GainOf<T>(second);
  for (MixFrame<T>& sum : mix) {
    Add(sum, one.Now(), firstGain);
    Add(sum, two.Now(), secondGain);
    one.Advance();
    two.Advance();
  }
  one.Store(first);
  two.Store(second);
}

}  // namespace

template <typename T>
bool AddVoicePair(Voice& first, Voice& second, int outputRate, std::span<MixFrame<T>> mix) {
  const double firstStep = StepOf(first, outputRate);
  const double secondStep = StepOf(second, outputRate);
  const int bits = first.wave->format.bits;
  if (bits != second.wave->format.bits || !StaysInside(first, firstStep, mix.size()) ||
      !StaysInside(second, secondStep, mix.size())) {
    return false;
  }
  switch (bits) {
    case 8: AddInnerPair<8>(first, second, firstStep, secondStep, mix); break;
    case 16: AddInnerPair<16>(first, second, firstStep, secondStep, mix); break;
    case 24: AddInnerPair<24>(first, second, firstStep, secondStep, mix); break;
    default: AddInnerPair<32>(first, second, firstStep, secondStep, mix); break;
  }
  return true;
}

template <typename T>
bool AddVoice(Voice& voice, int outputRate, std::span<MixFrame<T>> mix) {
  const std::int64_t length = voice.wave->Frames();
  if (voice.loop && voice.frame == length) voice.frame = 0;
  if (voice.frame == length) return false;

  const double step = StepOf(voice, outputRate);
  switch (voice.wave->format.bits) {
    case 8: return AddFrames<8>(voice, step, mix);
    case 16: return AddFrames<16>(voice, step, mix);
    case 24: return AddFrames<24>(voice, step, mix);
    default: return AddFrames<32>(voice, step, mix);
  }
}

template bool AddVoice(Voice&, int, std::span<MixFrame<float>>);
template bool AddVoice(Voice&, int, std::span<MixFrame<std::int64_t>>);
template bool AddVoicePair(Voice&, Voice&, int, std::span<MixFrame<float>>);
template bool AddVoicePair(Voice&, Voice&, int, std::span<MixFrame<std::int64_t>>);

}  // namespace varur
