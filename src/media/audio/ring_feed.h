// A looping sound buffer that is written to a little ahead of where it plays.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "media/audio/output.h"

namespace varur {

class RingFeed {
 public:
  // Silent at first. Nothing on failure.
  static std::optional<RingFeed> Create(SoundOutput& output, const WaveFormat& format, int frames);

  SoundBuffer& Target() const { return *buffer_; }

  // Frames since the last restart.
  std::int64_t Written() const { return written_; }
  std::int64_t Played() const { return played_; }
  int Ahead() const { return static_cast<int>(written_ - played_); }

  // Stops the buffer and forgets what it holds.
  void Restart();
  // Looks how far it has played. Must be called more than once per lap.
  void Track();

  // The caller keeps Ahead below the buffer's length.
  bool Write(std::span<const std::byte> bytes);
  bool WriteSilence(int frames);

 private:
  explicit RingFeed(std::unique_ptr<SoundBuffer> buffer) : buffer_(std::move(buffer)) {}

  std::unique_ptr<SoundBuffer> buffer_;
  int cursor_ = 0;
  std::int64_t written_ = 0;
  std::int64_t played_ = 0;
};

}  // namespace varur
