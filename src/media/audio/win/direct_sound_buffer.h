// Sound buffers that DirectSound mixes.
#pragma once

#include <windows.h>

// Must come before the next.
#include <mmsystem.h>

#include <dsound.h>

#include <memory>

#include "media/audio/sound_buffer.h"

namespace varur {

WAVEFORMATEX ToWindows(const WaveFormat& format);

// Of the wave's format and length, but not yet filled. Null on failure.
std::unique_ptr<SoundBuffer> CreateDirectSoundBuffer(IDirectSound& device, const Wave& wave);

}  // namespace varur
