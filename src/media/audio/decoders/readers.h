// The library's own sound readers.
#pragma once

#include "media/audio/decoders/sound_reader.h"

namespace varur {

// RIFF or RF64, with integer or float samples.
std::unique_ptr<SoundReader> OpenWaveReader(Stream& stream);
// Also finds the sound of an Ogg file that carries a movie.
std::unique_ptr<SoundReader> OpenVorbisReader(Stream& stream);
std::unique_ptr<SoundReader> OpenOpusReader(Stream& stream);

}  // namespace varur
