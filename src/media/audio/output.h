// The open sound device. A seam: win/ opens WASAPI, or DirectSound where that fails.
#pragma once

#include <memory>

#include "media/audio/sound_buffer.h"
#include "media/base/tracked.h"

namespace varur {

class SoundOutput : public TrackedObject {
 public:
  SoundOutput() = default;
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;
  virtual ~SoundOutput() = default;

  // A buffer that holds the wave, by sharing or by copying it; it must go before the output does. Null on failure.
  virtual std::unique_ptr<SoundBuffer> CreateSoundBuffer(const std::shared_ptr<Wave>& wave) = 0;

  // False between the loss of the last device and the arrival of another.
  virtual bool IsOpen() const { return true; }
  virtual void FollowDefaultDevice() {}
};

// Null when there is no device.
std::unique_ptr<SoundOutput> StartSoundOutput();

}  // namespace varur
