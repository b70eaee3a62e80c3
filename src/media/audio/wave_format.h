// How samples lie in memory, and a run of them. A frame is one sample of every channel; the public functions count
// frames but call them samples, as sound editors do.
#pragma once

#include <cstddef>
#include <cstdint>

#include "media/base/buffer.h"

namespace varur {

// The values are those of a WAVE file's format tag.
enum class SampleKind : std::uint16_t { kInteger = 1, kFloat = 3 };

struct WaveFormat {
  // The limits keep a second's bytes within an int.
  static constexpr int kMaxChannels = 255;
  static constexpr int kMaxRate = 1'536'000;

  int channels = 0;
  int rate = 0;
  int bits = 16;  // 8-bit samples are unsigned.
  SampleKind kind = SampleKind::kInteger;

  constexpr bool IsFloat() const { return kind == SampleKind::kFloat; }
  constexpr int BlockAlign() const { return channels * (bits / 8); }
  constexpr int BytesPerSecond() const { return rate * BlockAlign(); }
  constexpr std::size_t BytesOf(std::int64_t frames) const { return static_cast<std::size_t>(frames) * BlockAlign(); }
  constexpr std::int64_t FramesIn(std::uint64_t bytes) const { return static_cast<std::int64_t>(bytes / BlockAlign()); }
  constexpr std::byte Silence() const { return bits == 8 ? std::byte{127} : std::byte{0}; }

  constexpr bool IsValid() const {
    const bool knownWidth = IsFloat() ? bits == 32 : bits == 8 || bits == 16 || bits == 24 || bits == 32;
    return knownWidth && channels >= 1 && channels <= kMaxChannels && rate >= 1 && rate <= kMaxRate;
  }
  constexpr bool IsPlayable() const { return IsValid() && !IsFloat(); }

  friend constexpr bool operator==(const WaveFormat&, const WaveFormat&) = default;
};

struct Wave {
  WaveFormat format;
  Buffer data;

  std::int64_t Frames() const { return format.FramesIn(data.size()); }
};

// The end itself is not played.
struct LoopArea {
  std::int64_t start = 0;
  std::int64_t end = 0;

  constexpr bool IsSet() const { return start != end; }

  friend constexpr bool operator==(LoopArea, LoopArea) = default;
};

}  // namespace varur
