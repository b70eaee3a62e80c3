/*
 * Lists the sound readers that rely on the system, and pairs the start and shutdown of what they
 * use through one flag.
 */
#include "media/audio/decoders/platform_readers.h"

#include <utility>

#include "media/audio/win/acm_stream.h"
#include "media/audio/win/media_foundation.h"
#include "media/audio/win/system_readers.h"

namespace varur {
namespace {

constexpr SoundReaderEntry kSystemReaders[] = {
    {SoundReaderKind::kAcm, OpenAcmWaveReader},
    {SoundReaderKind::kAcmMp3, OpenAcmMp3Reader},
    {SoundReaderKind::kDirectShowMp3, DecodeMp3ThroughDirectShow},
    {SoundReaderKind::kMediaFoundation, OpenMediaFoundationReader},
};

bool started = false;

}  // namespace

int StartUpSoundConvertPlatform() {
  // A repeated start changes nothing and returns -1.
  if (std::exchange(started, true)) return -1;
  LoadAcm();
  return 0;
}

int ShutDownSoundConvertPlatform() {
  if (!std::exchange(started, false)) return -1;
  // A reader may have started Media Foundation on first use, so it is ended here though the start
  // never mentions it.
  EndMediaFoundation();
  FreeAcm();
  return 0;
}

std::span<const SoundReaderEntry> PlatformSoundReaders() { return kSystemReaders; }

}  // namespace varur
