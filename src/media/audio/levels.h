// The arithmetic of loudness: volume curves, pan and the place of a 3D sound. Levels are in hundredths of a decibel.
#pragma once

#include <array>
#include <optional>

#include "media/audio/sound.h"

namespace varur {

struct SoundSettings {
  std::array<int, kVolumeChannels> levels{};  // A plain sound uses the first, a 3D sound two.
  int pan = 0;
  int frequency = 0;                    // The wave's own unless positive.
  std::optional<SoundEmitter> emitter;  // Only for 3D sounds.
};

// 255 is full.
int VolumeToLevel(int volume, bool olderCurve);

struct Placement {
  float gain = 1;
  float pan = 0;  // From -0.8, on the left, to 0.8.
};
Placement PlaceEmitter(const SoundEmitter& emitter);

struct LevelAndPan {
  int level = 0;
  int pan = 0;

  friend bool operator==(LevelAndPan, LevelAndPan) = default;
};
// What a DirectSound buffer is told.
LevelAndPan DeviceLevels(const SoundSettings& settings, int channels);

struct StereoGain {
  float left = 1;
  float right = 1;
};
// What the mixer multiplies by.
StereoGain MixerGains(const SoundSettings& settings);

}  // namespace varur
