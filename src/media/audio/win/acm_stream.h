// Decodes a run of coded sound with a codec of the Audio Compression Manager.
#pragma once

#include <windows.h>

#include <mmreg.h>
#include <mmsystem.h>
// After the formats that it uses.
#include <msacm.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "media/base/buffer.h"

namespace varur {

// Without the manager no codec is found.
void LoadAcm();
void FreeAcm();

// The bytes of the largest format record that any codec uses; 0 when there is no telling.
std::size_t LargestAcmFormat();

struct AcmSound {
  Buffer format;  // A whole WAVEFORMATEX, with the bytes that it announces.
  Buffer data;
};

class AcmStream {
 public:
  // At the start of the sound, which must outlive it. Null when no codec turns the format into PCM.
  static std::unique_ptr<AcmStream> Open(AcmSound& sound);

  AcmStream(const AcmStream&) = delete;
  AcmStream& operator=(const AcmStream&) = delete;
  ~AcmStream();

  const WAVEFORMATEX& OutputFormat() const { return output_; }
  // The codec's upper estimates, for one step and for all of the sound.
  std::size_t BytesPerStep() const { return DecodedBytes(StepBytes()); }
  std::size_t TotalBytes() const { return DecodedBytes(sound_.data.size()); }

  // The bytes given out so far.
  std::int64_t Position() const { return position_; }
  // Returns the part of `room` that it has filled: nothing at the end, or if there is no room for a block.
  std::span<const std::byte> Step(std::span<std::byte> room);

 private:
  explicit AcmStream(AcmSound& sound) : sound_(sound) {}

  WAVEFORMATEX* SourceFormat() const { return reinterpret_cast<WAVEFORMATEX*>(sound_.format.data()); }
  std::size_t StepBytes() const;
  std::size_t DecodedBytes(std::size_t codedBytes) const;

  AcmSound& sound_;
  WAVEFORMATEX output_{.wFormatTag = WAVE_FORMAT_PCM};
  HACMSTREAM handle_ = nullptr;
  std::size_t offset_ = 0;
  std::int64_t position_ = 0;
};

}  // namespace varur
