// A wave on its way through the mixer, and the loops that add it to the mix.
#pragma once

#include <cstdint>
#include <span>

#include "media/audio/levels.h"
#include "media/audio/wave_format.h"

namespace varur {

// A frame of the mix: float from -1 to 1 for a float device, and otherwise whole numbers on the 16-bit scale.
template <typename T>
struct MixFrame {
  T left;
  T right;
};

struct Voice {
  const Wave* wave = nullptr;
  StereoGain gain;
  int frequency = 0;
  bool loop = false;

  int frame = 0;        // The next to be mixed; the wave's length once it has ended.
  double fraction = 0;  // How far the position is on its way to the following frame.
};

// Moves the voice on. False when it has reached its end. T is float or std::int64_t.
template <typename T>
bool AddVoice(Voice& voice, int outputRate, std::span<MixFrame<T>> mix);

// Adds `first` and then `second` as AddVoice would, with the same sums, through one loop: only when neither can reach
// its end or pass over a frame within `mix`. False, having added nothing, otherwise.
template <typename T>
bool AddVoicePair(Voice& first, Voice& second, int outputRate, std::span<MixFrame<T>> mix);

}  // namespace varur
