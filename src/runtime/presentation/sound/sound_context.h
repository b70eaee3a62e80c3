// What the parts of the sound manager have in common.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kest {

struct BasicData;
class Database;
class MidiPlayer;
struct ScreenState;

enum class SoundKind { kMusic, kBackground, kEffect };

inline constexpr int kStopSoundRow = -1;

// All of it outlives the sound manager.
struct SoundContext {
  const BasicData& basic;
  Database& system;
  ScreenState& screen;
  MidiPlayer& midi;
};

// Games older than this version were balanced for a quieter volume curve.
inline constexpr int kFirstDataVersionWithFullVolume = 211;

// Both factors may come from game data, so the result saturates.
constexpr int PercentOf(int value, int percent) {
  using Limits = std::numeric_limits<int>;
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{value} * percent / 100, Limits::min(), Limits::max()));
}

}  // namespace kest
