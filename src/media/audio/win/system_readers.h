// The sound readers behind platform_readers.h.
#pragma once

#include "media/audio/decoders/sound_reader.h"

namespace varur {

// Through the Audio Compression Manager, while it is loaded.
std::unique_ptr<SoundReader> OpenAcmWaveReader(Stream& stream);
std::unique_ptr<SoundReader> OpenAcmMp3Reader(Stream& stream);

// Decodes everything before it returns. The main thread pumps messages meanwhile.
std::unique_ptr<SoundReader> DecodeMp3ThroughDirectShow(Stream& stream);

struct MediaFoundation;
std::unique_ptr<SoundReader> OpenMediaFoundationReader(Stream& stream);
// With these functions in place of the system's.
std::unique_ptr<SoundReader> OpenMediaFoundationReader(Stream& stream, const MediaFoundation& api);

}  // namespace varur
