// A tone made by repeating a short table of samples.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "media/audio/ring_feed.h"
#include "media/base/tracked.h"

namespace varur {

class Beep {
 public:
  // Logs its failure.
  static std::optional<Beep> Create(SoundOutput& output);

  SoundBuffer& Target() const { return feed_.Target(); }

  // The table holds whole periods, at 44100 Hz.
  void Start(std::vector<std::int16_t> table);

  // These take effect a moment later, so that one tone can hand over to another without a click.
  void RequestFullVolume(int nowMilliseconds) { fullVolumeRequest_ = nowMilliseconds; }
  void RequestStop(int nowMilliseconds) { stopRequest_ = nowMilliseconds; }

  // Called every few milliseconds.
  void Watch(int nowMilliseconds);

 private:
  explicit Beep(RingFeed feed) : feed_(std::move(feed)) {}

  void Fill();

  RingFeed feed_;
  TrackedVector<std::int16_t> table_{TrackedAllocator<std::int16_t>()};
  std::size_t tablePosition_ = 0;
  std::optional<int> fullVolumeRequest_;
  std::optional<int> stopRequest_;
};

}  // namespace varur
