// One sound handle of the library, shared by the tables that name it and whatever is playing it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>

#include "runtime/presentation/sound/sound_context.h"

namespace kest {

// In samples; 0 where the file has no such tag.
struct LoopTags {
  int start = 0;
  int end = 0;
};

// Looks for the plain-text comments of an Ogg file, near its beginning.
LoopTags ReadLoopTags(std::span<const std::byte> file);

class LoadedSound {
 public:
  // Effects are decoded at once, the others while they play. Null when the library cannot read the file.
  static std::shared_ptr<LoadedSound> FromFile(SoundKind kind, std::span<const std::byte> file);

  explicit LoadedSound(int handle);
  LoadedSound(const LoadedSound&) = delete;
  LoadedSound& operator=(const LoadedSound&) = delete;
  ~LoadedSound();

  // An instance with its own volume and pitch, or null.
  std::shared_ptr<LoadedSound> Duplicate() const;

  int Handle() const { return handle_; }
  bool IsPlaying() const;
  int PositionMs() const;
  int LengthMs() const;

  void PlayOnce();
  // From the top without a position.
  void PlayLooping(std::optional<int> positionMs);
  void Stop();

  void SetVolume(int percent, const BasicData& basic);
  // Nothing is the file's own rate.
  void SetTempo(std::optional<int> percent);

  LoopTags loopTags;

 private:
  int handle_;
  int baseFrequency_;
};

using SoundPtr = std::shared_ptr<LoadedSound>;

}  // namespace kest
