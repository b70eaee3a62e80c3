// One playable instance of a wave, be it mixed by the library or by the system. Its user does the locking.
#pragma once

#include <cstddef>
#include <span>

#include "media/audio/levels.h"
#include "media/audio/wave_format.h"
#include "media/base/tracked.h"

namespace varur {

class SoundBuffer : public TrackedObject {
 public:
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;
  virtual ~SoundBuffer() = default;

  const WaveFormat& Format() const { return format_; }
  int Frames() const { return frames_; }

  // Goes on from the position. On a playing buffer it only changes the looping.
  bool Play(bool loop);
  void Stop();
  void StopAtEnd();
  // A suspended buffer is silent and stands still, but counts as playing.
  void SuspendOrResume(bool suspend);
  bool IsPlaying() const { return suspended_ || IsRunning(); }

  // The frame being heard.
  virtual int Position() const = 0;
  // False for a frame outside the wave.
  bool SetPosition(std::int64_t frame);

  const SoundSettings& Settings() const { return settings_; }
  int Frequency() const { return settings_.frequency > 0 ? settings_.frequency : format_.rate; }
  void Apply(const SoundSettings& settings);
  void SetLevel(int level);
  void SetPan(int pan);
  void SetFrequency(int frequency);

  // Whole frames, no more than the buffer has. What does not fit before its end goes to its start.
  virtual bool Write(int frame, std::span<const std::byte> bytes) = 0;

 protected:
  explicit SoundBuffer(const Wave& wave) : format_(wave.format), frames_(static_cast<int>(wave.Frames())) {}

 private:
  virtual bool Run(bool loop) = 0;
  virtual void Halt() = 0;
  virtual bool IsRunning() const = 0;
  virtual bool MoveTo(int frame) = 0;
  virtual void UpdateGains() = 0;
  virtual void UpdateFrequency() = 0;

  const WaveFormat format_;
  const int frames_;
  SoundSettings settings_;
  bool loop_ = false;
  bool suspended_ = false;
};

}  // namespace varur
