// The native build has no system codecs.
#include "media/audio/decoders/platform_readers.h"

namespace varur {

int StartUpSoundConvertPlatform() { return 0; }
int ShutDownSoundConvertPlatform() { return 0; }

std::span<const SoundReaderEntry> PlatformSoundReaders() { return {}; }

}  // namespace varur
