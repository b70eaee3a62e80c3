/*
 * Decodes a Stream to PCM through a Media Foundation source reader. SoundByteStream presents the
 * stream to the system, SourceTrack reads samples from it, and Decode hands out their bytes. SetUp
 * has to succeed before anything else is called, which the opening functions see to. The position
 * in bytes ties the rest together: Seek sets it, Decode trims samples to it and moves it on, and
 * NextSample returns to it when a failed reader has to be rebuilt.
 */
#include <algorithm>

#include "media/audio/win/pcm_format.h"
#include "media/audio/win/sound_byte_stream.h"
#include "media/audio/win/system_readers.h"
#include "media/base/numeric.h"
#include "media/base/scope_exit.h"

namespace varur {
namespace {

constexpr std::uint64_t kTicksPerSecond = 10'000'000;

class MediaFoundationReader final : public SoundReader {
 public:
  MediaFoundationReader(const MediaFoundation& api, Stream& stream) : api_(api), stream_(stream) {}
  ~MediaFoundationReader() override { CloseTrack(); }

  // The sample read here is thrown away, so the track goes back to 0 before the first Decode.
  // Without a sample, a playable format, a duration or that seek, the sound is refused.
  bool SetUp() {
    if (!OpenTrack()) return false;
    // Some decoders learn the true format only from the first sample.
    const bool readable = track_->Read().has_value();
    const std::optional<WaveFormat> format = TrackFormat();
    const std::optional<std::int64_t> duration = track_->Duration();
    if (!readable || !format || !duration || !track_->Seek(0)) return false;
    format_ = *format;
    // A duration of 25,000,000 ticks is 2.5 seconds, which at 44100 makes 110,250 frames.
    totalFrames_ = static_cast<std::int64_t>(MultiplyDivide(*duration, format_.rate, kTicksPerSecond));
    return true;
  }

  WaveFormat Format() const override { return format_; }
  std::int64_t TotalFrames() const override { return totalFrames_; }

  // The span points into the locked piece and holds only until the next call. An empty one means
  // the end, or a failure that rebuilding did not cure.
  std::span<const std::byte> Decode() override {
    while (const std::optional<SourceTrack::Sample> sample = NextSample()) {
      if (sample->formatChanged && TrackFormat() != format_) continue;
      // Emplacing unlocks the previous piece first. The lock holds its own reference to the
      // buffer, so the bytes outlast the sample.
      const std::span<const std::byte> bytes = piece_.emplace(*sample->data.Get()).Bytes();
      if (bytes.empty()) break;
      // Time stamps are rounded, so they count only for finding the place after a seek.
      const std::int64_t early = seeking_ ? position_ - FrameAt(sample->time) * format_.BlockAlign() : 0;
      // With frames of 4 bytes, a wanted position of 4000 and a sample that starts at frame 900,
      // early is 400. A sample of up to 400 bytes is passed over whole, and a longer one loses its
      // first 400. The comparison copes with a negative value, which a plain one against an
      // unsigned size would not.
      if (std::cmp_greater_equal(early, bytes.size())) continue;

      // A sample that starts after the wanted place gives a negative value and is used from its
      // first byte.
      const auto wanted = bytes.subspan(static_cast<std::size_t>(std::max<std::int64_t>(early, 0)));
      seeking_ = false;
      position_ += static_cast<std::int64_t>(wanted.size());
      return wanted;
    }
    return {};
  }

  void Seek(std::int64_t frame) override {
    // Noted even if the track then fails to seek. Frame 22050 at 44100 becomes 5,000,000 ticks.
    // While lost_ is set, Decode gives nothing, until a later seek succeeds.
    position_ = frame * format_.BlockAlign();
    seeking_ = true;
    lost_ = !track_ || !track_->Seek(static_cast<std::int64_t>(MultiplyDivide(frame, kTicksPerSecond, format_.rate)));
  }

 private:
  // May fail halfway and leave its parts behind; CloseTrack clears them, whichever they are.
  bool OpenTrack() {
    bytes_ = SoundByteStream::Create(api_, stream_);
    ComPtr<IMFSourceReader> reader;
    if (!bytes_ || FAILED(api_.createReaderFromByteStream(bytes_.Get(), nullptr, &reader))) return false;
    track_.emplace(std::move(reader), MF_SOURCE_READER_FIRST_AUDIO_STREAM);
    const ComPtr<IMFMediaType> pcm = MakeMediaType(api_, MFMediaType_Audio, MFAudioFormat_PCM);
    return pcm && track_->SetType(*pcm.Get());
  }

  // The order matters. Destroying the track may read once more to answer a seek, which needs the
  // byte stream still open. Closing that comes last, after which the Stream is left alone.
  void CloseTrack() {
    piece_.reset();
    track_.reset();
    if (bytes_) bytes_->Close();
    bytes_.Reset();
  }

  std::optional<WaveFormat> TrackFormat() const {
    const ComPtr<IMFMediaType> type = track_->CurrentType();
    WAVEFORMATEX* format = nullptr;
    UINT32 size = 0;
    if (!type || FAILED(api_.createWaveFormat(type.Get(), &format, &size, 0))) return std::nullopt;
    // The format was allocated by Media Foundation and is the caller's to free.
    const ScopeExit release([format] { CoTaskMemFree(format); });
    return PlayableFormatOf(*format);
  }

  // A reader that has failed stays failed, so it is built anew, once, at the same place.
  std::optional<SourceTrack::Sample> NextSample() {
    if (lost_) return std::nullopt;
    auto sample = track_->Read();
    if (!sample && sample.error() == SourceTrack::NoSample::kFailure) {
      CloseTrack();
      if (!OpenTrack()) CloseTrack();
      // If the track could not be reopened, this finds none and sets lost_, so no read is tried.
      // Otherwise it also makes Decode trim the first new sample to the old position.
      Seek(format_.FramesIn(position_));
      if (!lost_) sample = track_->Read();
    }
    return sample ? std::optional(std::move(*sample)) : std::nullopt;
  }

  // The nearest one. A decoder's lead-in lies before 0.
  std::int64_t FrameAt(std::int64_t time) const {
    // At 44100, frame 1 lies at about 226.8 ticks. A stamp cut down to 226 gives 0.997, which
    // rounds to 1 but would truncate to 0.
    const double frame = std::round(static_cast<double>(time) * format_.rate / kTicksPerSecond);
    return static_cast<std::int64_t>(std::clamp<double>(frame, -kLongestSound, kLongestSound));
  }

  const MediaFoundation& api_;
  Stream& stream_;
  ComPtr<SoundByteStream> bytes_;
  std::optional<SourceTrack> track_;
  std::optional<SampleLock> piece_;

  WaveFormat format_;
  std::int64_t totalFrames_ = 0;
  std::int64_t position_ = 0;  // In bytes.
  bool seeking_ = false;
  bool lost_ = false;  // The last seek failed, as one past the end does.
};

}  // namespace

std::unique_ptr<SoundReader> OpenMediaFoundationReader(Stream& stream) {
  const MediaFoundation* const api = UseMediaFoundation();
  return api ? OpenMediaFoundationReader(stream, *api) : nullptr;
}

std::unique_ptr<SoundReader> OpenMediaFoundationReader(Stream& stream, const MediaFoundation& api) {
  auto reader = std::unique_ptr<MediaFoundationReader>(new MediaFoundationReader(api, stream));
  return reader->SetUp() ? std::move(reader) : nullptr;
}

}  // namespace varur
