// The sound of a movie whose time the library keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "media/audio/decoders/sound_reader.h"
#include "media/base/owned_handle.h"

namespace varur {

// One that is empty or could not be loaded takes every call and never plays.
class Soundtrack {
 public:
  Soundtrack() = default;
  static Soundtrack FromFile(std::u16string_view path, SoundReaderKind reader);
  static Soundtrack FromImage(std::span<const std::byte> image, SoundReaderKind reader);

  std::int64_t LengthMs() const { return lengthMs_; }
  bool IsPlaying() const;

  // From where it was stopped or put. One that has run out stays silent.
  void Play(bool loop);
  void Stop();
  // Also stops it.
  void MoveTo(std::int64_t milliseconds);

  void SetVolume(int volume);
  void SetPlayRate(double rate);

 private:
  explicit Soundtrack(int handle);

  OwnedHandle sound_;
  int frequency_ = 0;
  std::int64_t lengthMs_ = 0;
  bool ranOut_ = false;  // The handle cannot tell: at its end it returns to the top.
};

}  // namespace varur
