#include "media/graphics/movie_frames.h"

#include <utility>

#include "media/base/owned_handle.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/graph.h"
#include "media/graphics/graph_filter.h"
#include "media/graphics/graph_transfer.h"
#include "media/graphics/reload_source.h"
#include "media/graphics/screen.h"
#include "media/movie/movie.h"
#include "media/window/message_pump.h"

namespace varur {
namespace {

constexpr int kShaderModel2 = 200;

// Makes the graph first if there is none of the plane's size.
bool UploadPlane(const BaseImage& plane, OwnedHandle& graph) {
  if (!graph || QueryGraphDimensions(graph.Get()) != plane.Extent()) {
    GraphCreateSettings settings = ResetGraphCreateSettings(32, false, false);
    settings.channelCount = plane.format.channelCount;
    settings.channelBits = plane.format.channelBits;
    graph = OwnedHandle(CreateBlankGraphWithSettings(settings, plane.Extent()));
  }
  return TransferBaseImageToGraph(graph.Get(), {.image = &plane, .source = plane.Bounds()}) == 0;
}

class MovieInGraph final : public GraphMovie {
 public:
  explicit MovieInGraph(MovieHandle& movie) : owner_(movie.Handle()), movie_(movie) {}

  Size FrameSize() const override { return movie_.FrameSize(); }
  bool DrawsItsFrames() const override { return form_ == FrameForm::kPlanes; }

  void ShowIn(int graph) override {
    graph_ = graph;
    movie_.SetFrameCallback([this](MoviePlayer& player) { UpdateGraphMovieFrame(player); });
  }
  void UpdateFrame() override { movie_.UpdateFrame(); }
  void OnDeviceReleased() override { frameLost_ = true; }

  int Play(int playType, bool bySystem) override {
    movie_.Play(playType, bySystem);
    return 0;
  }
  int Pause(bool bySystem) override {
    movie_.Pause(bySystem);
    return 0;
  }
  int Seek(int milliseconds) override { return movie_.Seek(milliseconds); }
  int SetVolume(int volume) override { return movie_.SetVolume(volume); }
  int SetPlaySpeed(double speed) override { return movie_.SetPlayRate(speed); }
  int Time() override { return movie_.TimeMs(); }
  int PlayState() override { return movie_.IsPlaying(); }
  int TotalFrames() override { return movie_.TotalFrames(); }
  std::int64_t FrameTimeUs() override { return movie_.FrameTimeUs(); }

 private:
  void UpdateGraphMovieFrame(MoviePlayer& player) {
    // Graphs derived from ours keep the movie alive after it is gone.
    const GraphRecord* const graph = LookupGraphRecord(graph_);
    if (!graph || graph->image->movie.get() != this) return;
    if (graph->IsTexture() && !graph->image->pieces.front().texture) return;

    const InactiveWaitSuppression noWait;  // The pause that comes with losing the focus shows a frame too.
    if (const auto frame = player.TakeFrame(form_, frameLost_)) frameLost_ = !Show(*frame);
  }

  bool Show(const MovieFrame& frame) {
    if (frame.image) return TransferBaseImageToGraph(graph_, {.image = frame.image, .source = frame.visible}) == 0;
    if (!UploadPlane(frame.planes->luma, luma_) || !UploadPlane(frame.planes->chroma, chroma_)) {
      form_ = FrameForm::kImage;  // The device has no textures for planes.
      return false;
    }
    const filter::YuvToRgb conversion{.chromaGraph = chroma_.Get(), .limitedRange = frame.limitedRange};
    return FilterGraphRectToGraph(luma_.Get(), frame.visible, graph_, {}, conversion) == 0;
  }

  const OwnedHandle owner_;
  MovieHandle& movie_;  // The movie system ends after the graphics.
  FrameForm form_ =
      GetDrawState().device.shaders && GetShaderModelLevel() >= kShaderModel2 ? FrameForm::kPlanes : FrameForm::kImage;
  int graph_ = kNoHandle;
  OwnedHandle luma_;
  OwnedHandle chroma_;
  bool frameLost_ = false;
};

}  // namespace

std::unique_ptr<GraphMovie> OpenGraphMovie(const std::shared_ptr<const GraphReloadSource>& source) {
  const int handle = source->path.empty() ? OpenMovieHandle(source->file, source) : OpenMovieHandle(source->path);
  MovieHandle* const movie = GetMovieHandleRecord(handle);
  return movie ? std::unique_ptr<GraphMovie>(new MovieInGraph(*movie)) : nullptr;
}

}  // namespace varur
