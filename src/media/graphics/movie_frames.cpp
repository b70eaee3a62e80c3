/*
 * Connects a movie handle to a graph, so that the movie's frames appear as the graph's picture.
 * OpenGraphMovie opens the movie and wraps it in a MovieInGraph; ShowIn then registers a callback
 * through which the player delivers frames. A frame arrives either as a finished image, which is
 * copied into the graph, or as luma and chroma planes, which go into two graphs of their own and
 * are converted to RGB by a filter. Playback calls are passed on to the movie.
 */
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
  // The graph is kept from frame to frame and made anew only when the size differs. Its channels
  // follow the plane's format, so luma and chroma can differ in layout.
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
  explicit MovieInGraph(MovieHandle& movie) : owner_(movie.Handle()), size_(movie.FrameSize()) {}

  Size FrameSize() const override { return size_; }
  bool DrawsItsFrames() const override { return form_ == FrameForm::kPlanes; }

  // The graph is noted before the callback is set, because UpdateGraphMovieFrame looks it up. The
  // callback holds a bare pointer to this object.
  void ShowIn(int graph) override {
    graph_ = graph;
    if (MovieHandle* const movie = Movie())
      movie->SetFrameCallback([this](MoviePlayer& player) { UpdateGraphMovieFrame(player); });
  }
  void UpdateFrame() override {
    if (MovieHandle* const movie = Movie()) movie->UpdateFrame();
  }
  void OnDeviceReleased() override { frameLost_ = true; }

  // A movie that is gone answers as an invalid movie handle does.
  int Play(int playType, bool bySystem) override {
    // The comma drops what Play returns and answers 0, so -1 can only mean that the movie is gone.
    return WithMovie([&](MovieHandle& movie) { return movie.Play(playType, bySystem), 0; });
  }
  int Pause(bool bySystem) override {
    return WithMovie([&](MovieHandle& movie) { return movie.Pause(bySystem), 0; });
  }
  int Seek(int milliseconds) override {
    return WithMovie([&](MovieHandle& movie) { return movie.Seek(milliseconds); });
  }
  int SetVolume(int volume) override {
    return WithMovie([&](MovieHandle& movie) { return movie.SetVolume(volume); });
  }
  int SetPlaySpeed(double speed) override {
    return WithMovie([&](MovieHandle& movie) { return movie.SetPlayRate(speed); });
  }
  int Time() override {
    return WithMovie([](MovieHandle& movie) { return movie.TimeMs(); });
  }
  int PlayState() override {
    // Made an int because WithMovie returns the call's own type, and a bool would turn its -1 into
    // true.
    return WithMovie([](MovieHandle& movie) { return int{movie.IsPlaying()}; });
  }
  int TotalFrames() override {
    return WithMovie([](MovieHandle& movie) { return movie.TotalFrames(); });
  }
  std::int64_t FrameTimeUs() override {
    return WithMovie([](MovieHandle& movie) { return movie.FrameTimeUs(); });
  }

 private:
  // Through the handle, since the library may delete it without us.
  MovieHandle* Movie() const { return GetMovieHandleRecord(owner_.Get()); }
  template <typename Call>
  auto WithMovie(Call call) -> decltype(call(std::declval<MovieHandle&>())) {
    MovieHandle* const movie = Movie();
    return movie ? call(*movie) : -1;
  }

  void UpdateGraphMovieFrame(MoviePlayer& player) {
    // Graphs derived from ours keep the movie alive after it is gone.
    const GraphRecord* const graph = LookupGraphRecord(graph_);
    // By now the number may belong to no graph, or to one that shows another movie.
    if (!graph || graph->image->movie.get() != this) return;
    // Leaves before TakeFrame, so that no frame is taken while there is no texture to receive it.
    if (graph->IsTexture() && !graph->image->pieces.front().texture) return;

    const InactiveWaitSuppression noWait;  // The pause that comes with losing the focus shows a frame too.
    // The flag is cleared only when a frame has really been shown. A failed Show sets it, and with
    // no frame it stays as it was, so the next update passes it to TakeFrame again.
    if (const auto frame = player.TakeFrame(form_, frameLost_)) frameLost_ = !Show(*frame);
  }

  bool Show(const MovieFrame& frame) {
    if (frame.image) return TransferBaseImageToGraph(graph_, {.image = frame.image, .source = frame.visible}) == 0;
    if (!UploadPlane(frame.planes->luma, luma_) || !UploadPlane(frame.planes->chroma, chroma_)) {
      // The false return marks the frame as lost, so the next update asks for it as an image.
      // DrawsItsFrames answers false from here on.
      form_ = FrameForm::kImage;  // The device has no textures for planes.
      return false;
    }
    const filter::YuvToRgb conversion{.chromaGraph = chroma_.Get(), .limitedRange = frame.limitedRange};
    return FilterGraphRectToGraph(luma_.Get(), frame.visible, graph_, {}, conversion) == 0;
  }

  const OwnedHandle owner_;
  // Kept here so that FrameSize can still answer after the movie handle has been deleted.
  const Size size_;
  // Planes need the shader conversion, so they are chosen only from shader model 2 up. The form
  // can later fall back to kImage but never returns to kPlanes.
  FrameForm form_ =
      GetDrawState().device.shaders && GetShaderModelLevel() >= kShaderModel2 ? FrameForm::kPlanes : FrameForm::kImage;
  int graph_ = kNoHandle;
  OwnedHandle luma_;
  OwnedHandle chroma_;
  bool frameLost_ = false;
};

}  // namespace

// An empty path means that the movie's bytes are in the source itself. The new object takes over
// the handle; a movie that cannot be opened gives null.
std::unique_ptr<GraphMovie> OpenGraphMovie(const std::shared_ptr<const GraphReloadSource>& source) {
  const int handle = source->path.empty() ? OpenMovieHandle(source->file, source) : OpenMovieHandle(source->path);
  MovieHandle* const movie = GetMovieHandleRecord(handle);
  return movie ? std::unique_ptr<GraphMovie>(new MovieInGraph(*movie)) : nullptr;
}

}  // namespace varur
