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

// Interpolates linearly between each frame and the next. At the device's own rate that is the frame itself.
template <int kBits, typename T>
bool AddFrames(Voice& voice, double step, std::span<MixFrame<T>> mix) {
  const FrameReader<kBits> wave(*voice.wave);
  const auto length = static_cast<std::size_t>(voice.wave->Frames());
  const float scale = std::is_floating_point_v<T> ? 0x1p-15f : 1.0f;
  const FloatSides gain = {voice.gain.left * scale, voice.gain.right * scale};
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

}  // namespace

template <typename T>
bool AddVoice(Voice& voice, int outputRate, std::span<MixFrame<T>> mix) {
  const std::int64_t length = voice.wave->Frames();
  if (voice.loop && voice.frame == length) voice.frame = 0;
  if (voice.frame == length) return false;

  const double step = static_cast<double>(voice.frequency) / outputRate;
  switch (voice.wave->format.bits) {
    case 8: return AddFrames<8>(voice, step, mix);
    case 16: return AddFrames<16>(voice, step, mix);
    case 24: return AddFrames<24>(voice, step, mix);
    default: return AddFrames<32>(voice, step, mix);
  }
}

template bool AddVoice(Voice&, int, std::span<MixFrame<float>>);
template bool AddVoice(Voice&, int, std::span<MixFrame<std::int64_t>>);

}  // namespace varur
