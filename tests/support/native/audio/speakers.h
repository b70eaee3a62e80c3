// The native build's sound output. Time stands still for sounds until a test pulls frames, and what it pulls does not
// depend on how fast the machine is.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace test {

struct SpeakerSettings {
  int rate = 48000;
  bool present = true;
};

// Read when the sound system starts. Taking `present` away later loses the device until it is given back.
SpeakerSettings& Speakers();

struct PulledSound {
  std::vector<std::int16_t> left;
  std::vector<std::int16_t> right;
};

// Mixes the next frames, and feeds the streams as the update thread would meanwhile. Any one thread may pull while the
// sound system runs.
PulledSound PullSound(int frames);
PulledSound PullSound(std::chrono::milliseconds length);

}  // namespace test
