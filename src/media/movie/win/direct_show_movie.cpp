/*
 * Plays a movie through a DirectShow graph that ends in our own render filter, from which the
 * frames are taken. Open builds the graph, renders the file into it and measures its length, and
 * the playing methods count on all of that having succeeded. The graph's position is the only
 * clock: it is compared with stopTime_ to find the end, and converted for the caller. A movie in
 * an archive is played from a temporary copy, which has to stay until the graph is gone.
 */
#include "media/movie/win/movie_render_filter.h"
// The rest may follow DirectShow's own header, but not precede it.
#include <algorithm>
#include <limits>

#include "media/base/log.h"
#include "media/base/win/wide.h"
#include "media/io/files.h"
#include "media/io/path.h"
#include "media/movie/movie_clock.h"
#include "media/movie/temporary_copy.h"
#include "media/movie/win/system_players.h"

namespace varur {
namespace {

constexpr std::int64_t kTicksPerMillisecond = kPlatformTicks / kMilliseconds;
// For movies that tell no frame time. In DirectShow's units of 100 nanoseconds it is 166666,
// rounded down.
constexpr std::int64_t kAssumedFrameTime = kPlatformTicks / 60;

int ToCount(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

bool Succeeded(HRESULT result, std::u16string_view failure) {
  if (FAILED(result)) AddLogTextU16(failure);
  return SUCCEEDED(result);
}

// The graph keeps the time, decodes and plays the sound. Only the frames come to us.
// Made here, so that its block names this file.
ComPtr<MovieRenderFilter> NewRenderFilter() {
  // Writing through GetAddressOf adds no reference. A plain assignment would add a second one,
  // which nobody gives back.
  ComPtr<MovieRenderFilter> filter;
  *filter.GetAddressOf() = new MovieRenderFilter();  // With the one reference that it starts with.
  return filter;
}

class DirectShowPlayer final : public MoviePlayer {
 public:
  ~DirectShowPlayer() override {
    // Null when CreateGraph failed before it got this far.
    if (control_) control_->Stop();
  }

  bool Open(const std::u16string& path) {
    if (!CreateGraph()) return false;
    const std::optional<Size> size = RenderFile(path) ? renderer_->FrameSize() : std::nullopt;
    if (!size) {
      AddLogFormatU16(u"Movie File Open Error : %s", path);
      return false;
    }
    size_ = *size;
    MeasureLength();
    return true;
  }

  Size FrameSize() const override { return size_; }
  int TotalFrames() const override { return totalFrames_; }
  // Ten ticks make a microsecond, so 166666 ticks become 16666.
  std::int64_t FrameTimeUs() const override { return frameTime_ / (kPlatformTicks / kMicroseconds); }
  int TimeMs() const override { return ToCount(Position() / kTicksPerMillisecond); }
  bool TellsItsOwnTime() const override { return true; }

  void Run(bool loop) override {
    loop_ = loop;
    control_->Run();
  }

  bool Halt() override { return SUCCEEDED(control_->Pause()); }

  // Meant to be called again and again while the movie plays: it acts only once the end is
  // reached, and returns whether the movie goes on.
  bool Advance() override {
    if (Position() < stopTime_) return true;
    if (loop_) {
      Seek(0);
      // Seek brings back the state from before, which need not be running, so the graph is told to
      // run in any case.
      control_->Run();
    } else {
      Halt();
    }
    return loop_;
  }

  bool HasStoppedByItself() override {
    constexpr LONG kTimeoutMilliseconds = 1000;
    OAFilterState state = State_Running;
    // The cheap tests come first, so that the wait of up to a second for a change of state can
    // only happen at the end. A graph that Halt has paused does not count as stopped.
    return !loop_ && Position() >= stopTime_ && SUCCEEDED(control_->GetState(kTimeoutMilliseconds, &state)) &&
           state == State_Stopped;
  }

  // With the graph stopped, because a splitter that is flushed in mid-stream can lose one of its threads for good.
  bool Seek(int milliseconds) override {
    OAFilterState state = State_Stopped;
    // A timeout of 0 asks without waiting. The state found here is the one restored below.
    control_->GetState(0, &state);
    control_->Stop();
    // The tick constant has 64 bits, so the product cannot overflow for any int. A negative time
    // becomes 0.
    LONGLONG position = std::max(milliseconds, 0) * kTicksPerMillisecond;
    const HRESULT result =
        seeking_->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    if (state == State_Paused) control_->Pause();
    if (state == State_Running) control_->Run();
    return SUCCEEDED(result);
  }

  // It fails only for a movie without sound, which is as quiet as asked.
  bool SetVolume(int volume) override {
    // DirectShow takes hundredths of a decibel, from -10000 for silence to 0 for full volume, so
    // kFullMovieVolume has to become 0.
    audio_->put_Volume(volume - kFullMovieVolume);
    return true;
  }

  bool SetPlayRate(double rate) override { return SUCCEEDED(seeking_->SetRate(rate)); }

  std::optional<MovieFrame> TakeFrame(FrameForm form, bool again) override {
    return renderer_->Samples().TakeFrame(form, again);
  }

 private:
  bool CreateGraph() {
    return Succeeded(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_PPV_ARGS(&graph_)),
                     u"CoCreateInstance Error : CLSID_FilterGraph\n") &&
           Succeeded(graph_->AddFilter(renderer_.Get(), L"MovieRenderer"),
                     u"Could not add renderer filter to graph!\n") &&
           Succeeded(graph_->QueryInterface(IID_IBasicAudio, &audio_), u"QueryInterface Error : IID_IBasicAudio\n") &&
           Succeeded(graph_.As(&control_), u"QueryInterface Error : IID_IMediaControl\n") &&
           Succeeded(graph_.As(&seeking_), u"QueryInterface Error : IID_IMediaSeeking\n");
  }

  bool RenderFile(const std::u16string& path) {
    std::unique_ptr<Stream> file = OpenStreamByPath(path);
    if (!file) return false;
    if (file->IsInArchive()) {
      // The copy keeps the extension, which DirectShow may go by when it chooses a source filter.
      copy_ = TemporaryCopy::Of(*file, SplitFileNameAndExtension(path).extension);
      if (!copy_) return false;
    }
    // Closed first, since the graph opens the file again by its name.
    file.reset();
    return SUCCEEDED(graph_->RenderFile(AsWide(copy_ ? copy_->Path().c_str() : path.c_str()), nullptr));
  }

  // 0 when the graph cannot count in frames, as many cannot.
  std::int64_t CountFrames() {
    LONGLONG frames = 0;
    if (FAILED(seeking_->SetTimeFormat(&TIME_FORMAT_FRAME))) return 0;
    seeking_->GetStopPosition(&frames);
    // Positions are read and set in media time elsewhere, so the frame format must not outlast
    // this one question.
    seeking_->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
    return frames;
  }

  // The graph's own count goes first: 300 frames in 100000000 ticks make 333333 ticks a frame.
  // Without a count, an average of 400000 from the format gives 250 frames for the same length.
  void MeasureLength() {
    seeking_->GetStopPosition(&stopTime_);
    const std::int64_t frames = CountFrames();
    frameTime_ = frames > 0 ? stopTime_ / frames : renderer_->AverageFrameTime();
    // This also keeps the division below from meeting a zero.
    if (frameTime_ <= 0 || stopTime_ <= 0) frameTime_ = kAssumedFrameTime;
    totalFrames_ = ToCount(frames > 0 ? frames : stopTime_ / frameTime_);
  }

  std::int64_t Position() const {
    LONGLONG position = 0;
    seeking_->GetCurrentPosition(&position);
    return position;
  }

  std::unique_ptr<TemporaryCopy> copy_;  // First, so that it is deleted after the graph has closed it.
  const ComPtr<MovieRenderFilter> renderer_ = NewRenderFilter();
  ComPtr<IGraphBuilder> graph_;
  ComPtr<IBasicAudio> audio_;
  ComPtr<IMediaControl> control_;
  ComPtr<IMediaSeeking> seeking_;

  Size size_;
  LONGLONG stopTime_ = 0;
  std::int64_t frameTime_ = 0;
  int totalFrames_ = 0;
  bool loop_ = false;
};

}  // namespace

std::unique_ptr<MoviePlayer> OpenDirectShowMovie(const std::u16string& path) {
  std::unique_ptr<DirectShowPlayer> player(new DirectShowPlayer());
  return player->Open(path) ? std::move(player) : nullptr;
}

}  // namespace varur
