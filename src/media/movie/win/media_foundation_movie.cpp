#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <expected>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

#include "media/audio/win/media_foundation.h"
#include "media/base/log.h"
#include "media/base/numeric.h"
#include "media/base/tracked.h"
#include "media/base/win/wide.h"
#include "media/io/files.h"
#include "media/movie/clocked_player.h"
#include "media/movie/temporary_copy.h"
#include "media/movie/win/system_players.h"

namespace varur {
namespace {

// Media Foundation's parsers may never answer for a file that none of them can place, and the call that makes the
// reader waits with them. So it is made on a thread of its own, and waited for this long at most.
constexpr auto kLongestOpen = std::chrono::seconds(10);

enum class Refusal { kRefused, kSilent };

struct OpenedVideo {
  std::unique_ptr<TemporaryCopy> copy;  // First, so that it is deleted after the track has closed it.
  std::expected<SourceTrack, Refusal> track = std::unexpected(Refusal::kRefused);
};

// Shared with the thread, which may outlive the wait.
struct ReaderRequest {
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
  ComPtr<IMFSourceReader> reader;
};

std::expected<ComPtr<IMFSourceReader>, Refusal> CreateReaderWithin(const MediaFoundation& api,
                                                                   const std::u16string& path) {
  const auto request = MakeTrackedShared<ReaderRequest>(Here());
  try {
    std::thread([&api, path, request] {
      const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
      ComPtr<IMFSourceReader> reader;
      if (FAILED(api.createReaderFromUrl(AsWide(path), nullptr, &reader))) reader.Reset();
      {
        const std::scoped_lock lock(request->mutex);
        request->reader = std::move(reader);
        request->done = true;
      }
      request->answered.notify_one();
      if (com) CoUninitialize();
    }).detach();
  } catch (const std::system_error&) {
    return std::unexpected(Refusal::kRefused);
  }

  std::unique_lock lock(request->mutex);
  if (!request->answered.wait_for(lock, kLongestOpen, [&] { return request->done; })) {
    AddLogFormatU16(u"Media Foundation が %d 秒以内に応答しませんでした : %s", static_cast<int>(kLongestOpen.count()),
                    path);
    return std::unexpected(Refusal::kSilent);
  }
  if (!request->reader) return std::unexpected(Refusal::kRefused);
  return std::move(request->reader);
}

std::expected<SourceTrack, Refusal> OpenTrack(const MediaFoundation& api, const std::u16string& path) {
  auto reader = CreateReaderWithin(api, path);
  if (!reader) return std::unexpected(reader.error());
  return SourceTrack(std::move(*reader), MF_SOURCE_READER_FIRST_VIDEO_STREAM);
}

// The copy has no extension, so a file with a misleading one gets a second chance too.
OpenedVideo OpenFileOrCopy(const MediaFoundation& api, const std::u16string& path) {
  OpenedVideo video{.track = OpenTrack(api, path)};
  if (video.track || video.track.error() == Refusal::kSilent) return video;
  if (const std::unique_ptr<Stream> file = OpenStreamByPath(path)) video.copy = TemporaryCopy::Of(*file);
  if (video.copy) video.track = OpenTrack(api, std::u16string(video.copy->Path()));
  return video;
}

// A frame size or a ratio; zeros when the type lacks it.
std::pair<UINT32, UINT32> ReadPair(IMFMediaType& type, REFGUID key) {
  UINT64 packed = 0;
  type.GetUINT64(key, &packed);
  return {static_cast<UINT32>(packed >> 32), static_cast<UINT32>(packed)};
}

std::optional<VideoInfo> ReadInfo(IMFMediaType& type, std::int64_t duration) {
  constexpr std::int64_t kMostFrames = std::numeric_limits<int>::max();
  const FrameRate kAssumedRate = *FrameRate::Of(60, 1);

  const auto [width, height] = ReadPair(type, MF_MT_FRAME_SIZE);
  if (!IsMovieFrameSize(width, height)) return std::nullopt;
  const auto [numerator, denominator] = ReadPair(type, MF_MT_FRAME_RATE);
  const FrameRate rate = FrameRate::Of(numerator, denominator).value_or(kAssumedRate);
  return VideoInfo{{0, 0, static_cast<int>(width), static_cast<int>(height)},
                   rate,
                   static_cast<int>(std::clamp<std::int64_t>(rate.FramesIn(duration, kPlatformTicks), 1, kMostFrames))};
}

bool AskForIyuv(const MediaFoundation& api, SourceTrack& track, IMFMediaType& native, int width) {
  const ComPtr<IMFMediaType> type = MakeMediaType(api, MFMediaType_Video, MFVideoFormat_IYUV);
  if (!type) return false;
  for (const GUID& key : {MF_MT_FRAME_SIZE, MF_MT_FRAME_RATE, MF_MT_PIXEL_ASPECT_RATIO}) {
    if (UINT64 pair = 0; SUCCEEDED(native.GetUINT64(key, &pair))) type->SetUINT64(key, pair);
  }
  type->SetUINT32(MF_MT_DEFAULT_STRIDE, width);
  type->SetUINT32(MF_MT_ALL_SAMPLES_INDEPENDENT, TRUE);
  if (track.SetType(*type.Get())) return true;

  // Some sources take only a type that says no more than their own do.
  const ComPtr<IMFMediaType> bare = MakeMediaType(api, MFMediaType_Video, MFVideoFormat_IYUV);
  return bare && track.SetType(*bare.Get());
}

// Reads samples only when a frame is asked for.
class MediaFoundationDecoder final : public FrameDecoder {
 public:
  MediaFoundationDecoder(OpenedVideo video, const VideoInfo& info) : video_(std::move(video)), info_(info) {}

  VideoInfo Info() const override { return info_; }

  // The sound goes to the start of the frame, which keeps it in step with the pictures.
  std::optional<SeekPoint> SeekPointAt(int milliseconds) const override {
    const std::int64_t frame = info_.rate.FramesInByFixedRate(milliseconds);
    if (frame >= info_.totalFrames) return std::nullopt;
    return SeekPoint{static_cast<int>(frame), info_.rate.LengthOf(frame, kMilliseconds)};
  }

  int Seek(int frame) override {
    frame_ = frame;
    sampleFrame_ = -1;
    video_.track->Seek(info_.rate.LengthOf(frame, kPlatformTicks));
    return frame;
  }

  bool WrapsBySeeking() const override { return true; }

  int PlayOnTo(int due) override {
    if (due < frame_) Seek(due);
    // A lag of two is mostly the game's frames beating against the movie's, and closes without skipping one.
    frame_ = due - frame_ == 2 ? due - 1 : due;
    return frame_;
  }

  const YuvPlanes* Planes() override {
    if (const ComPtr<IMFSample> sample = ReadUpToFrame()) {
      const SampleLock lock(*sample.Get());
      if (const auto picture = LocateIyuvPlanes(lock.Bytes(), info_.picture.Extent()))
        filled_ = CopyPicture(*picture, planes_);
    }
    return filled_ ? &planes_ : nullptr;
  }

 private:
  // The sample of the current frame or the first after it, if it had to be read. A sample that comes with a new
  // format is passed over, and a stream that ends first leaves the picture as it was.
  ComPtr<IMFSample> ReadUpToFrame() {
    while (sampleFrame_ < frame_) {
      const auto sample = video_.track->Read();
      if (!sample) return nullptr;
      if (sample->flaggedAsNewFormat) continue;
      sampleFrame_ = FrameAt(sample->time);
      if (sampleFrame_ >= frame_) return sample->data;
    }
    return nullptr;
  }

  // A time stamp may have been rounded down, so a quarter of a frame is allowed for.
  std::int64_t FrameAt(std::int64_t time) const {
    constexpr int kFractionBits = 12;
    const std::int64_t allowance = info_.rate.LengthOf(1, kPlatformTicks) / 4;
    if (time < -allowance) return -1;
    return static_cast<std::int64_t>(MultiplyDivide(static_cast<std::uint64_t>(time) + allowance,
                                                    info_.rate.Fixed(kFractionBits), kPlatformTicks << kFractionBits));
  }

  OpenedVideo video_;
  const VideoInfo info_;
  int frame_ = 0;
  std::int64_t sampleFrame_ = -1;
  YuvPlanes planes_;
  bool filled_ = false;
};

}  // namespace

std::unique_ptr<FrameDecoder> DecodeMediaFoundationVideo(SourceTrack track, const VideoInfo& info) {
  return std::unique_ptr<FrameDecoder>(new MediaFoundationDecoder(OpenedVideo{.track = std::move(track)}, info));
}

std::optional<std::unique_ptr<MoviePlayer>> OpenMediaFoundationMovie(const std::u16string& path) {
  const MediaFoundation* const api = UseMediaFoundation();
  if (!api) return nullptr;
  OpenedVideo video = OpenFileOrCopy(*api, path);
  if (!video.track && video.track.error() == Refusal::kSilent) return std::nullopt;
  if (!video.track) return nullptr;

  const ComPtr<IMFMediaType> native = video.track->CurrentType();
  const std::optional<std::int64_t> duration = video.track->Duration();
  const std::optional<VideoInfo> info = native && duration ? ReadInfo(*native.Get(), *duration) : std::nullopt;
  if (!info || !AskForIyuv(*api, *video.track, *native.Get(), info->picture.Width())) return nullptr;

  const std::u16string_view soundPath = video.copy ? std::u16string_view(video.copy->Path()) : path;
  Soundtrack sound = Soundtrack::FromFile(soundPath, SoundReaderKind::kMediaFoundation);
  std::unique_ptr<FrameDecoder> decoder(new MediaFoundationDecoder(std::move(video), *info));
  decoder->Planes();  // The slow first frame is better read now than in the first draw.
  return std::unique_ptr<MoviePlayer>(
      new ClockedPlayer(std::move(decoder), std::move(sound), LongerSound::kRestartsWithFrames));
}

}  // namespace varur
