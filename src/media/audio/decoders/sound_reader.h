// What a decoder of one sound format offers to SoundConverter.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "media/audio/wave_format.h"
#include "media/base/tracked.h"
#include "media/io/stream.h"

namespace varur {

// In frames. Whatever a file claims, its length in bytes or milliseconds stays far inside 64 bits.
inline constexpr std::int64_t kLongestSound = std::int64_t{1} << 40;

// Used by one thread at a time, but not always the same one: streams are decoded on the sound update thread.
class SoundReader : public TrackedObject {
 public:
  SoundReader() = default;
  SoundReader(const SoundReader&) = delete;
  SoundReader& operator=(const SoundReader&) = delete;
  virtual ~SoundReader() = default;

  // Of the decoded data. The converter passes over a reader whose format is not playable.
  virtual WaveFormat Format() const = 0;
  virtual std::int64_t TotalFrames() const = 0;
  virtual std::optional<LoopArea> StoredLoopArea() const { return std::nullopt; }

  // The next piece of any size, valid until the next call. Empty only at the end.
  virtual std::span<const std::byte> Decode() = 0;
  // The next piece is to begin at this frame, which is not negative but may lie past the end.
  virtual void Seek(std::int64_t frame) = 0;
  // Announces where the next backward seek will go, for a reader that cannot jump there unprepared.
  virtual void SetRestartFrame(std::int64_t /*frame*/) {}
};

enum class SoundReaderKind { kWave, kVorbis, kOpus, kAcm, kAcmMp3, kDirectShowMp3, kMediaFoundation };

// A set bit skips the reader of that number.
enum class SoundReaderMask : unsigned { kTryAll = 0 };

constexpr SoundReaderMask OnlySoundReader(SoundReaderKind kind) {
  return SoundReaderMask{~(1u << std::to_underlying(kind))};
}

struct SoundReaderEntry {
  SoundReaderKind kind;
  // Gets the stream at its start; the stream outlives the reader. Null refuses it.
  std::unique_ptr<SoundReader> (*open)(Stream& stream);
};

}  // namespace varur
