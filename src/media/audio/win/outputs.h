// The two ways to the sound device. Each logs its progress, and gives null when it cannot be opened.
#pragma once

#include <memory>

#include "media/audio/output.h"

namespace varur {

// Shared mode on the default device, fed by the library's own mixer.
std::unique_ptr<SoundOutput> StartWasapiOutput();
std::unique_ptr<SoundOutput> StartDirectSoundOutput();

// While this is set, WASAPI is not tried. A failure to start it sets it.
void SetDirectSoundFallback(bool fallBack);

}  // namespace varur
