#include "media/audio/decoders/platform_readers.h"

#include <utility>

namespace varur {
namespace {

bool started = false;

}  // namespace

int StartUpSoundConvertPlatform() { return std::exchange(started, true) ? -1 : 0; }
int ShutDownSoundConvertPlatform() { return std::exchange(started, false) ? 0 : -1; }

std::span<const SoundReaderEntry> PlatformSoundReaders() { return {}; }

}  // namespace varur
