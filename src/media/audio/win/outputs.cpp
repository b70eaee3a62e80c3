/*
 * Chooses the sound output: WASAPI first, and DirectSound when that fails or a flag, kept between
 * calls, rules it out.
 */
#include "media/audio/win/outputs.h"

namespace varur {
namespace {

bool directSoundFallback = false;

}  // namespace

void SetDirectSoundFallback(bool fallBack) { directSoundFallback = fallBack; }

std::unique_ptr<SoundOutput> StartSoundOutput() {
  if (!directSoundFallback) {
    if (auto output = StartWasapiOutput()) return output;
    directSoundFallback = true;
  }
  return StartDirectSoundOutput();
}

}  // namespace varur
