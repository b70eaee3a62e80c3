/*
 * Finds a reader that accepts a stream and hands out its PCM in pieces of the size asked for. What
 * a reader decoded beyond that stays in decoded_ for the next Run, while position_ counts the
 * bytes given out. Seek drops that rest and moves both along.
 */
#include "media/audio/sound_converter.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "media/audio/decoders/platform_readers.h"
#include "media/audio/decoders/readers.h"
#include "media/audio/wave_data.h"

namespace varur {
namespace {

constexpr int kSeekTolerance = 15;

constexpr SoundReaderEntry kOwnReaders[] = {
    {SoundReaderKind::kWave, OpenWaveReader},
    {SoundReaderKind::kVorbis, OpenVorbisReader},
    {SoundReaderKind::kOpus, OpenOpusReader},
};

std::unique_ptr<SoundReader> TryReaders(std::span<const SoundReaderEntry> entries, Stream& stream,
                                        SoundReaderMask skipped) {
  for (const auto& [kind, open] : entries) {
    // The kind's value is the number of its bit: a kind of 2 is skipped by a mask of 4.
    if (std::to_underlying(skipped) >> std::to_underlying(kind) & 1) continue;
    // A reader that refused the stream may have left it anywhere.
    stream.Seek(0);
    if (auto reader = open(stream); reader && reader->Format().IsPlayable()) return reader;
  }
  return nullptr;
}

}  // namespace

std::optional<SoundConverter> SoundConverter::Open(std::unique_ptr<Stream> stream, SoundReaderMask skipped) {
  auto reader = TryReaders(kOwnReaders, *stream, skipped);
  if (!reader) reader = TryReaders(PlatformSoundReaders(), *stream, skipped);
  if (!reader) return std::nullopt;
  return SoundConverter(std::move(stream), std::move(reader));
}

SoundConverter::SoundConverter(std::unique_ptr<Stream> stream, std::unique_ptr<SoundReader> reader)
    : stream_(std::move(stream)),
      reader_(std::move(reader)),
      format_(reader_->Format()),
      totalFrames_(std::clamp<std::int64_t>(reader_->TotalFrames(), 0, kLongestSound)) {}

std::size_t SoundConverter::Run(std::span<std::byte> destination) {
  std::size_t written = 0;
  while (written < destination.size() && !atEnd_) {
    if (decoded_.empty()) decoded_ = reader_->Decode();
    // An empty block from the reader means the end; the count is then 0 and the loop stops.
    atEnd_ = decoded_.empty();
    const std::size_t count = std::min(decoded_.size(), destination.size() - written);
    std::copy_n(decoded_.data(), count, destination.data() + written);
    decoded_ = decoded_.subspan(count);
    written += count;
  }
  position_ += static_cast<std::int64_t>(written);
  return written;
}

void SoundConverter::Seek(std::int64_t frame) {
  frame = std::clamp<std::int64_t>(frame, 0, kLongestSound);
  const std::int64_t target = frame * format_.BlockAlign();
  // With 4 bytes a frame, a move from frame 100 to 103 is 12 bytes and is ignored, one to 104 is
  // 16 and is done.
  if (std::abs(target - position_) <= kSeekTolerance) return;
  reader_->Seek(frame);
  decoded_ = {};
  position_ = target;
  atEnd_ = false;
}

std::optional<Wave> SoundConverter::ConvertWholeSound() {
  auto wave = AllocateWave(format_, totalFrames_);
  if (!wave) return std::nullopt;
  Seek(0);
  // A sound shorter than the file claims is cut to the whole frames that were decoded.
  const std::size_t filled = format_.BytesOf(format_.FramesIn(Run(wave->data)));
  if (filled < wave->data.size() && !wave->data.Resize(filled)) return std::nullopt;
  return wave;
}

}  // namespace varur
