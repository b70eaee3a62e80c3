// Turns a sound file of any known format into PCM, in pieces of the caller's size.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "media/audio/decoders/sound_reader.h"

namespace varur {

class SoundConverter {
 public:
  // Offers the stream to one reader after another. Nothing when all refuse it.
  static std::optional<SoundConverter> Open(std::unique_ptr<Stream> stream,
                                            SoundReaderMask skipped = SoundReaderMask::kTryAll);
  SoundConverter(SoundConverter&&) = default;

  const WaveFormat& Format() const { return format_; }
  // As the file claims; a damaged one may deliver fewer or more.
  std::int64_t TotalFrames() const { return totalFrames_; }
  std::optional<LoopArea> StoredLoopArea() const { return reader_->StoredLoopArea(); }
  bool IsAtEnd() const { return atEnd_; }

  // Returns the bytes written: fewer than there is room for only at the end.
  std::size_t Run(std::span<std::byte> destination);
  // Does nothing for a frame within 15 bytes of the position.
  void Seek(std::int64_t frame);
  void SetRestartFrame(std::int64_t frame) { reader_->SetRestartFrame(frame); }

  // From the start. Nothing when memory runs out.
  std::optional<Wave> ConvertWholeSound();

 private:
  SoundConverter(std::unique_ptr<Stream> stream, std::unique_ptr<SoundReader> reader);

  std::unique_ptr<Stream> stream_;
  std::unique_ptr<SoundReader> reader_;
  WaveFormat format_;
  std::int64_t totalFrames_;
  std::span<const std::byte> decoded_;  // Not yet handed out.
  std::int64_t position_ = 0;           // In bytes.
  bool atEnd_ = false;
};

}  // namespace varur
