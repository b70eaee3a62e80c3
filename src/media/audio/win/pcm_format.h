// The system's record of a PCM format, as ours.
#pragma once

#include <windows.h>

#include <mmreg.h>

#include <optional>

#include "media/audio/wave_format.h"

namespace varur {

// Nothing for one that cannot be played.
inline std::optional<WaveFormat> PlayableFormatOf(const WAVEFORMATEX& pcm) {
  if (pcm.nChannels == 0) return std::nullopt;
  const WaveFormat format{pcm.nChannels, static_cast<int>(pcm.nSamplesPerSec), pcm.nBlockAlign * 8 / pcm.nChannels};
  return format.IsPlayable() ? std::optional(format) : std::nullopt;
}

}  // namespace varur
