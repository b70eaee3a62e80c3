// Plays samples that the program hands over bit by bit, with little delay.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "media/audio/ring_feed.h"
#include "media/base/ring_buffer.h"

namespace varur {

class SoftSoundPlayer {
 public:
  // Logs its failure.
  static std::optional<SoftSoundPlayer> Create(SoundOutput& output, const WaveFormat& format);

  SoundBuffer& Target() const { return feed_.Target(); }

  bool Add(std::span<const std::byte> samples) { return waiting_.Write(samples); }
  bool Start();
  // True once all that was added has been heard.
  bool HasDataEnded() const { return dataEnd_ && feed_.Played() >= *dataEnd_; }

  // Called every few milliseconds.
  void Feed();

 private:
  explicit SoftSoundPlayer(RingFeed feed) : feed_(std::move(feed)) {}

  void TopUp();

  RingFeed feed_;
  RingBuffer waiting_;
  std::optional<std::int64_t> dataEnd_;  // As a frame of the feed.
};

}  // namespace varur
