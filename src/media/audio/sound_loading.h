// Makes sound handles from files and file images. The loaders return the handle, or -1. None keeps the caller's image.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "media/audio/decoders/sound_reader.h"
#include "media/base/handle.h"

namespace varur {

enum class SoundDataMode {
  kDecoded = 0,      // At once, unless the sound has a loop area or lasts over three minutes.
  kImageStream = 2,  // While it plays, from the file's image in memory.
  kFileStream = 3,   // While it plays, from the open file.
};

inline constexpr int kMaxSoundBuffers = 10;

struct SoundLoadSettings {
  bool keepOnDeleteAll = false;
  bool create3D = false;
  SoundDataMode dataMode = SoundDataMode::kDecoded;
  // Change the pitch and keep the length, and the other way round.
  std::optional<float> pitchRate;
  std::optional<float> timeStretchRate;
  // Either of these goes before a loop text file and the sound's own tags.
  LoopArea loopMilliseconds;
  LoopArea loopSamples;
  bool ignoreLoopTags = false;  // No loop area at all.
  SoundReaderMask skippedReaders = SoundReaderMask::kTryAll;
};

// The settings as the next two functions have left them.
SoundLoadSettings InitSoundLoadSettings();
// Takes 1 for kDecoded too.
int SetSoundLoadDataMode(SoundDataMode mode);
void SetSoundLoadIgnoreLoopTags(bool ignore);

// `bufferCount` is how many times at once a decoded sound can play. A stream given the `unionHandle` of another one of
// the same format plays through that one's buffer, so that starting either stops the other.
int LoadSoundFile(const SoundLoadSettings& settings, std::u16string_view path, int bufferCount = 1,
                  int unionHandle = kNoHandle, bool async = false);
int LoadSoundMemImage(const SoundLoadSettings& settings, std::span<const std::byte> image, int bufferCount = 1,
                      int unionHandle = kNoHandle, bool async = false);

// These use the current settings, and load in the background when asynchronous loading is on.
int CreateSoundHandleFromFileImage(std::span<const std::byte> image, int bufferCount, int unionHandle = kNoHandle);
// From the open file for a name that ends in "wav", and otherwise from its image.
int LoadStreamingSoundFile(std::string_view path);
int LoadStreamingSoundFileW(std::u16string_view path);

// A second handle on the data of a decoded sound.
int DuplicateSoundHandle(int handle, int bufferCount);

// Adds a part, of the same format, to the end of a stream that is not playing; it can have three. The part is repeated
// `playCount` times after its first play. 0 or -1.
inline constexpr int kRepeatEndlessly = 255;
int AddStreamSoundFile(const SoundLoadSettings& settings, std::u16string_view path, int playCount, int handle);
int AddStreamSoundMemImage(const SoundLoadSettings& settings, std::span<const std::byte> image, int playCount,
                           int handle);

}  // namespace varur
