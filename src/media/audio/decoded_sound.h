// A sound that lies decoded in memory, with buffers that take turns so that it can sound several times at once.
#pragma once

#include <memory>
#include <vector>

#include "media/audio/output.h"
#include "media/audio/playback.h"
#include "media/base/tracked.h"

namespace varur {

class DecodedSound final : public Playback {
 public:
  // Makes do with fewer buffers if it must. Null when there is not even one.
  static std::unique_ptr<DecodedSound> Create(SoundOutput& output, std::shared_ptr<Wave> wave, int bufferCount);

  const std::shared_ptr<Wave>& SharedWave() const { return wave_; }

  std::int64_t TotalFrames() const override { return wave_->Frames(); }
  Outcome Play(bool loop, bool fromTop, const SoundSettings& settings) override;
  void Stop(StopMode mode) override;
  bool IsPlaying() const override;
  std::int64_t Position() override { return CurrentBuffer().Position(); }
  bool SetPosition(std::int64_t frame) override { return CurrentBuffer().SetPosition(frame); }
  SoundBuffer& CurrentBuffer() const override { return *buffers_[current_]; }
  // Its settings are those that a duplicate starts with.
  SoundBuffer& FirstBuffer() const { return *buffers_.front(); }
  void ForEachBuffer(const std::function<void(SoundBuffer&)>& visit) override;

 private:
  std::shared_ptr<Wave> wave_;
  TrackedVector<std::unique_ptr<SoundBuffer>> buffers_{TrackedAllocator<std::unique_ptr<SoundBuffer>>()};
  std::size_t current_ = 0;
};

}  // namespace varur
