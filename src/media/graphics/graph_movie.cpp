/*
 * Puts a movie behind a graph handle and passes control calls on to it. Loading asks the installed
 * opener for a movie, builds a blank graph of its frame size, and gives the movie to the graph's
 * image, where the controls later find it.
 */
#include "media/graphics/graph_movie.h"

#include <utility>

#include "media/base/log.h"
#include "media/graphics/graph_build.h"
#include "media/graphics/graph_pixels.h"
#include "media/graphics/reload_source.h"
#include "media/window/screen_mode.h"

namespace varur {
namespace {

// While this is null, loading a graph as a movie fails. Loading threads may read it, so it is to
// be set before loads begin.
MovieOpener movieOpener = nullptr;

// The caller's other settings stay as they were.
GraphCreateSettings MovieGraphSettings(GraphCreateSettings settings, bool drawable) {
  constexpr int kDepthWhenUnknown = 16;
  const int screenBits = GetScreenColorBitDepth();
  // A screen depth of 32 gives 32; a reported 0 gives 16.
  settings.colorBits = screenBits != 0 ? screenBits : kDepthWhenUnknown;
  settings.alpha = settings.alphaTest = settings.cubeMap = false;
  settings.channelCount = settings.channelBits = 0;
  settings.mipLevelCount = 1;
  settings.managed = false;
  settings.updatedOften = true;
  settings.platformFormat = 0;
  // `drawable` is only ever switched on here: a caller's own true survives for a movie that
  // transfers its frames.
  if (drawable) settings.drawableSettings = {}, settings.drawable = true;
  return settings;
}

// `Arguments` is deduced from the method and from the values passed, so both must agree exactly in
// type. The lookup completes a pending load, so the image is there to be read.
template <typename Result, typename... Arguments>
Result Control(int graph, Result (GraphMovie::*call)(Arguments...), Arguments... arguments) {
  const GraphRecord* const record = LookupGraphRecord(graph);
  if (!record) return -1;
  GraphMovie* const movie = record->image->movie.get();
  return movie ? (movie->*call)(arguments...) : 0;
}

}  // namespace

void SetMovieOpener(MovieOpener opener) { movieOpener = opener; }

int LoadGraphAsMovie(GraphRecord& graph, const GraphCreateSettings& settings, const SharedSource& source) {
  std::unique_ptr<GraphMovie> movie = movieOpener ? movieOpener(source) : nullptr;
  if (!movie) return AddLogTextFail(Format(u"Image File Load Error : %s \n", source->path));
  // The graph needs its final size before the movie is told to show in it. On failure the local
  // pointer closes the movie.
  if (BuildBlankGraph(graph, MovieGraphSettings(settings, movie->DrawsItsFrames()), {movie->FrameSize()}) < 0) {
    AddLogFormatU16(u"Graph Handle Setup Error : %s", source->path);
    return -1;
  }
  FillGraphColor(graph.Handle(), {});
  movie->ShowIn(graph.Handle());
  // Moved last, since `movie` is null afterwards. Until then the graph does not count as a movie
  // graph.
  graph.image->movie = std::move(movie);
  return 0;
}

namespace graph_movie {

bool IsMovieGraph(int graph) {
  const GraphRecord* const record = LookupGraphRecord(graph);
  return record && record->image->movie;
}

int Play(int graph, int playType, bool bySystem) { return Control(graph, &GraphMovie::Play, playType, bySystem); }

int Pause(int graph, bool bySystem) { return Control(graph, &GraphMovie::Pause, bySystem); }
int Seek(int graph, int milliseconds) { return Control(graph, &GraphMovie::Seek, milliseconds); }
int SetVolume(int graph, int volume) { return Control(graph, &GraphMovie::SetVolume, volume); }
int SetPlaySpeed(int graph, double speed) { return Control(graph, &GraphMovie::SetPlaySpeed, speed); }
int GetTime(int graph) { return Control(graph, &GraphMovie::Time); }
int GetPlayState(int graph) { return Control(graph, &GraphMovie::PlayState); }
int GetTotalFrames(int graph) { return Control(graph, &GraphMovie::TotalFrames); }
std::int64_t GetFrameTimeUs(int graph) { return Control(graph, &GraphMovie::FrameTimeUs); }

}  // namespace graph_movie
}  // namespace varur
