// The library's own mixer, for outputs that pull frames. It and its buffers may be used from different threads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "media/audio/limiter.h"
#include "media/audio/sound_buffer.h"
#include "media/base/lock.h"
#include "media/base/tracked.h"

namespace varur {

struct MixOutputFormat {
  int channels = 2;
  int rate = 44100;
  int bits = 16;  // Of a sample's container. One that has fewer valid bits keeps them at the top.
  bool isFloat = false;

  int BlockAlign() const { return channels * (bits / 8); }
  bool IsSupported() const {
    return channels >= 1 && rate >= 1 && (bits == 32 || (!isFloat && (bits == 16 || bits == 24)));
  }
};

// How much the device has played since it was connected.
struct OutputClock {
  std::uint64_t position = 0;
  std::uint64_t ticksPerSecond = 1;
};
using OutputClockReader = std::function<std::optional<OutputClock>()>;

class Mixer {
 public:
  // Sounds that play go on where they were on the device before. Mixing will allocate nothing, and works in pieces of
  // `workFrames`. False when that much memory cannot be had.
  [[nodiscard]] bool Connect(const MixOutputFormat& format, int workFrames, OutputClockReader clock = {});
  // Lets go of the clock.
  void Disconnect();

  // The buffer shares the wave, and must go before the mixer does.
  std::unique_ptr<SoundBuffer> CreateSoundBuffer(std::shared_ptr<Wave> wave);

  // Fills the whole frames of `output`. Only while connected.
  void MixSoundBuffers(std::span<std::byte> output);
  // Fills them with silence that counts as mixed, so that the device's clock and the sounds' positions stay together.
  // The sounds stay where they are.
  void MixSilence(std::span<std::byte> output);

 private:
  class MixedBuffer;

  template <typename T>
  void MixThrough(std::span<MixFrame<T>> work, std::span<std::byte> output);
  template <typename T>
  void AddPlaying(std::span<MixFrame<T>> mix);

  mutable TracedCriticalSection lock_;
  MixOutputFormat format_;
  OutputClockReader clock_;
  Limiter limiter_;
  std::int64_t mixedFrames_ = 0;
  TrackedVector<MixedBuffer*> playing_{TrackedAllocator<MixedBuffer*>()};  // The newest first.
  TrackedBuffer<MixFrame<float>> floatWork_;
  TrackedBuffer<MixFrame<std::int64_t>> integerWork_;
};

}  // namespace varur
