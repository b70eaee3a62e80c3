// Vorbis, and Opus with its surround mapping, give the channels of 3 to 8 in an order of their own: the front centre
// comes between left and right, and the low-frequency channel last. WAVE files, and so the mixer, which plays the
// first two, take left and right first.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace varur {

// Reorders whole frames of 16-bit samples in place. Other channel counts are left as they are.
inline void OggToWaveChannelOrder(std::span<std::int16_t> samples, int channels) {
  // For each WAVE channel, the Ogg channel it comes from.
  static constexpr std::array<std::array<std::uint8_t, 8>, 9> kFrom = {{
      {},
      {0},
      {0, 1},
      {0, 2, 1},                 // left, right, centre
      {0, 1, 2, 3},              // front left and right, back left and right
      {0, 2, 1, 3, 4},           // ... centre, back left and right
      {0, 2, 1, 5, 3, 4},        // ... centre, low frequency, back left and right
      {0, 2, 1, 6, 5, 3, 4},     // ... centre, low frequency, back centre, side left and right
      {0, 2, 1, 7, 5, 6, 3, 4},  // ... centre, low frequency, back left and right, side left and right
  }};
  if (channels < 3 || channels > 8) return;
  const auto& from = kFrom[channels];
  std::array<std::int16_t, 8> frame;
  for (std::size_t at = 0; at + channels <= samples.size(); at += channels) {
    const auto in = samples.subspan(at, channels);
    std::ranges::copy(in, frame.begin());
    for (int channel = 0; channel < channels; ++channel) in[channel] = frame[from[channel]];
  }
}

}  // namespace varur
