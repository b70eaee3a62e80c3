// The readers that use the system's codecs. A seam: win/ implements it.
#pragma once

#include <span>

#include "media/audio/decoders/sound_reader.h"

namespace varur {

// Bind and release the codecs. Each gives -1 when it has been done already.
int StartUpSoundConvertPlatform();
int ShutDownSoundConvertPlatform();

// In the order in which they are tried, after the library's own.
std::span<const SoundReaderEntry> PlatformSoundReaders();

}  // namespace varur
