// How a sound handle's data gets to the output: decoded beforehand, or as a stream. Used under the sound lock.
#pragma once

#include <cstdint>
#include <functional>

#include "media/audio/sound.h"
#include "media/audio/sound_buffer.h"
#include "media/base/tracked.h"

namespace varur {

class Playback : public TrackedObject {
 public:
  Playback() = default;
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;
  virtual ~Playback() = default;

  const WaveFormat& Format() const { return CurrentBuffer().Format(); }
  virtual std::int64_t TotalFrames() const = 0;

  enum class Outcome { kStarted, kStillPlaying, kFailed };
  virtual Outcome Play(bool loop, bool fromTop, const SoundSettings& settings) = 0;
  virtual void Stop(StopMode mode) = 0;
  virtual bool IsPlaying() const = 0;

  virtual std::int64_t Position() = 0;
  virtual bool SetPosition(std::int64_t frame) = 0;

  // The one that played last.
  virtual SoundBuffer& CurrentBuffer() const = 0;
  // Leaves out a shared buffer while another sound has it.
  virtual void ForEachBuffer(const std::function<void(SoundBuffer&)>& visit) = 0;

  // Called every few milliseconds.
  virtual void Refill() {}
};

}  // namespace varur
