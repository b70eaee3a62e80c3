/*
 * Decodes WAVE and MP3 sound through the system's codecs and gives it out as a SoundReader. Each
 * public function gathers a format record and the coded bytes into an AcmSound, and OpenReader
 * hands that to a reader and sets it up. From then on positions are kept in decoded bytes: Seek
 * only sets a target and chooses a stream, and Decode does the work of reaching it.
 */
#include <algorithm>
#include <cstring>

#include "media/audio/decoders/mp3_scan.h"
#include "media/audio/decoders/riff.h"
#include "media/audio/win/acm_stream.h"
#include "media/audio/win/pcm_format.h"
#include "media/audio/win/system_readers.h"
#include "media/io/files.h"

namespace varur {
namespace {

// A codec can only go forward. So that a loop need not decode everything before its start again, a second stream
// creeps up to that place beside the one that plays, and takes over at the jump.
class AcmReader final : public SoundReader {
 public:
  explicit AcmReader(AcmSound sound) : sound_(std::move(sound)) {}

  // Runs after construction because the streams keep a reference to sound_, which must already be
  // in its final place. Both streams must open at first; later either may be lost.
  bool SetUp(std::optional<std::int64_t> countedFrames) {
    play_ = AcmStream::Open(sound_);
    loop_ = AcmStream::Open(sound_);
    const std::optional<WaveFormat> format = play_ && loop_ ? PlayableFormatOf(play_->OutputFormat()) : std::nullopt;
    if (!format) return false;
    format_ = *format;
    // Without a count the length is the codec's upper estimate, so the sound may end sooner.
    totalFrames_ = countedFrames ? *countedFrames : format_.FramesIn(play_->TotalBytes());
    // Room for 4/3 of a second, or for one step if the codec may give out more: 44100 Hz in 16-bit
    // stereo makes 58800 frames, 235200 bytes.
    return output_.Allocate(std::max(format_.BytesOf(format_.rate * 4 / 3), play_->BytesPerStep()));
  }

  WaveFormat Format() const override { return format_; }
  std::int64_t TotalFrames() const override { return totalFrames_; }
  void SetRestartFrame(std::int64_t frame) override { restart_ = frame * format_.BlockAlign(); }

  std::span<const std::byte> Decode() override {
    // Has to come before the playing stream's step: both decode into output_, and this would
    // overwrite the piece about to be returned. For the same reason a piece lasts only until the
    // next call.
    FollowRestart();
    while (play_) {
      const std::span<const std::byte> piece = play_->Step(output_);
      const std::int64_t pastTarget = play_->Position() - target_;
      if (piece.empty()) break;
      // Cuts off what lies before the target. With the target at 8000 and a piece of 4608 bytes
      // that ends at 10000, the last 2000 are returned; later pieces pass whole.
      if (pastTarget > 0) return piece.last(std::min<std::uint64_t>(pastTarget, piece.size()));
    }
    return {};
  }

  void Seek(std::int64_t frame) override {
    target_ = frame * format_.BlockAlign();
    // A target at or ahead of the stream needs no new one, as Decode drops what lies between.
    if (play_ && target_ >= play_->Position()) return;
    play_ = AcmStream::Open(sound_);
    // If the second stream is not yet past the target, it plays on from where it is, and the newly
    // opened one takes its place to creep up from the start.
    if (loop_ && target_ >= loop_->Position()) std::swap(play_, loop_);
  }

 private:
  void FollowRestart() {
    constexpr std::int64_t kCloseEnough = 10240;
    if (loop_ && loop_->Position() > restart_) loop_ = AcmStream::Open(sound_);
    const std::int64_t gap = loop_ ? restart_ - loop_->Position() : 0;
    // One step for each Decode spreads the work out. The room is no larger than the gap, so the
    // stream cannot pass the restart position; the last 10240 bytes or fewer are left for Decode
    // to drop after the jump.
    if (gap > kCloseEnough) loop_->Step(output_.Span().first(std::min<std::uint64_t>(gap, output_.size())));
  }

  // Declared before the streams so that it is destroyed after them.
  AcmSound sound_;
  std::unique_ptr<AcmStream> play_;  // Either is null if it could not be opened again.
  std::unique_ptr<AcmStream> loop_;
  WaveFormat format_;
  std::int64_t totalFrames_ = 0;
  Buffer output_;

  // In decoded bytes.
  std::int64_t target_ = 0;  // What comes before it is dropped.
  std::int64_t restart_ = 0;
};

std::unique_ptr<SoundReader> OpenReader(AcmSound sound, std::optional<std::int64_t> countedFrames) {
  auto reader = std::unique_ptr<AcmReader>(new AcmReader(std::move(sound)));
  return reader->SetUp(countedFrames) ? std::move(reader) : nullptr;
}

bool ReadFormatChunk(Stream& stream, Buffer& record) {
  constexpr std::size_t kShortest = sizeof(PCMWAVEFORMAT);
  const std::optional<std::uint64_t> size = FindRiffChunk(stream, "fmt ");
  if (!size || *size < kShortest || *size > stream.Remaining()) return false;
  const auto length = static_cast<std::size_t>(*size);
  // A 16-byte chunk lacks cbSize; the zeroed record is long enough to hold it and makes it 0.
  if (!record.AllocateZeroed(std::max(length, sizeof(WAVEFORMATEX))) ||
      !stream.ReadExactly(record.Span().first(length)))
    return false;
  // RIFF chunks are padded to an even length.
  stream.Seek(static_cast<std::int64_t>(length % 2), SeekOrigin::kCurrent);

  // Codecs trust these fields: they divide by some and read as many bytes as the last announces.
  auto& format = *reinterpret_cast<WAVEFORMATEX*>(record.data());
  if (format.nChannels == 0 || format.nSamplesPerSec == 0 || format.nBlockAlign == 0) return false;
  // The width is worked out from the block: 4 bytes for 2 channels give 16 bits.
  if (length == kShortest && format.wFormatTag == WAVE_FORMAT_PCM)
    format.wBitsPerSample = static_cast<WORD>(format.nBlockAlign / format.nChannels * 8);
  return format.cbSize <= record.size() - sizeof format;
}

bool DescribeMp3(const Mp3FrameHeader& frame, Buffer& record) {
  constexpr std::size_t kSmallestRecord = 32;
  const MPEGLAYER3WAVEFORMAT format{.wfx = {.wFormatTag = WAVE_FORMAT_MPEGLAYER3,
                                            .nChannels = static_cast<WORD>(frame.channels),
                                            .nSamplesPerSec = static_cast<DWORD>(frame.rate),
                                            .nAvgBytesPerSec = static_cast<DWORD>(frame.bitsPerSecond / 8),
                                            .nBlockAlign = 1,
                                            .cbSize = MPEGLAYER3_WFX_EXTRA_BYTES},
                                    .wID = MPEGLAYER3_ID_MPEG,
                                    .fdwFlags = frame.padded,
                                    .nBlockSize = static_cast<WORD>(frame.bytes),
                                    .nFramesPerBlock = 1,
                                    .nCodecDelay = 700};
  if (!record.AllocateZeroed(std::max(LargestAcmFormat(), kSmallestRecord))) return false;
  std::memcpy(record.data(), &format, sizeof format);
  return true;
}

}  // namespace

std::unique_ptr<SoundReader> OpenAcmWaveReader(Stream& stream) {
  if (!ReadRiffTag(stream, "RIFF") || !stream.Seek(4, SeekOrigin::kCurrent) || !ReadRiffTag(stream, "WAVE"))
    return nullptr;
  AcmSound sound;
  const auto size = ReadFormatChunk(stream, sound.format) ? FindRiffChunk(stream, "data") : std::nullopt;
  // A data chunk that announces more than the stream still holds is cut to what is there.
  std::optional<Buffer> data = size ? ReadToBuffer(stream, std::min(*size, stream.Remaining())) : std::nullopt;
  if (!data) return nullptr;
  sound.data = std::move(*data);
  return OpenReader(std::move(sound), std::nullopt);
}

std::unique_ptr<SoundReader> OpenAcmMp3Reader(Stream& stream) {
  const std::optional<Buffer> file = ReadToEnd(stream);
  const std::optional<Mp3Layout> layout = file ? ScanMp3(*file) : std::nullopt;
  AcmSound sound;
  if (!layout || !DescribeMp3(layout->firstFrame, sound.format) || !sound.data.Assign(layout->data)) return nullptr;
  return OpenReader(std::move(sound), layout->samples);
}

}  // namespace varur
