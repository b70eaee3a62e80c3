/*
 * Drives a movie graph and keeps its time, speed, volume and play state, so that they can be put
 * back into the graph later. Commands change the graph and the remembered state together. Update
 * first puts back a state that waits for it, then reads time and play state from the graph and
 * starts a looping movie over when it has run out.
 */
#include "runtime/presentation/pictures/picture_movie.h"

#include "media/graphics/graph_movie.h"
#include "runtime/presentation/pictures/tween.h"

namespace kest {
namespace {

namespace graph_movie = varur::graph_movie;

constexpr int kInBackground = 1;
constexpr int kFullVolume = 10000;

// A movie that has ended stands at the start of its last frame, up to this many milliseconds short of its length.
constexpr int kEndTolerance = 24;

// Also the test for a movie: a still image does not start.
bool Play(int graph) { return graph_movie::IsMovieGraph(graph) && graph_movie::Play(graph, kInBackground) >= 0; }

}  // namespace

bool PictureMovie::Rewind(int graph) {
  if (!Play(graph)) return false;
  graph_movie::Seek(graph, 0);
  Play(graph);
  return true;
}

void PictureMovie::Take(const PictureImageCache::Found& found, int master) {
  const int graph = found.image->graphic.Whole();
  loops_ = found.image->loops;
  // A movie that was not just loaded is left as it stands, and so is the remembered state; only
  // the loop flag is taken over.
  if (!found.justLoaded || !Rewind(graph)) return;
  SetVolume(graph, 100, master);
  time_ = 0;
  playing_ = 1;
  speed_ = 100;
}

void PictureMovie::SetSpeed(int graph, int percent) {
  speed_ = std::max(percent, 0);
  playing_ = percent > 0;
  if (playing_) {
    graph_movie::SetPlaySpeed(graph, percent * 0.01);
    Play(graph);
  } else {
    graph_movie::Pause(graph);
  }
}

void PictureMovie::Seek(int graph, int milliseconds) {
  graph_movie::Seek(graph, milliseconds);
  time_ = milliseconds;
}

void PictureMovie::SetVolume(int graph, int percent, int master) {
  // The loudness falls with the cube of what is missing: 80 percent under a master of 50 makes 40,
  // so 60 is missing and 10000 - 2160 = 7840 is set.
  const double belowFull = 100 - std::trunc(static_cast<double>(percent) * master / 100);
  graph_movie::SetVolume(graph, kFullVolume - ToInt(belowFull * belowFull * belowFull / 100));
  volume_ = percent;
}

void PictureMovie::Update(const PictureImage& image, int master) {
  // Must come before the poll, which would overwrite the remembered time and play state.
  if (restart_) Restart(image.graphic.Whole(), master);
  if (image.isMovie) Poll(image.graphic.Whole());
}

void PictureMovie::Restart(int graph, int master) {
  restart_ = false;
  graph_movie::Seek(graph, time_);
  graph_movie::SetPlaySpeed(graph, speed_ * 0.01);
  SetVolume(graph, volume_, master);
  if (playing_ == 1) {
    Play(graph);
  } else {
    graph_movie::Pause(graph);
  }
}

void PictureMovie::Poll(int graph) {
  const bool wasPlaying = playing_ == 1;
  time_ = graph_movie::GetTime(graph);
  playing_ = graph_movie::GetPlayState(graph);
  // SetSpeed has already put a paused movie to 0, so a pause is not taken for the end.
  if (!loops_ || !wasPlaying || playing_ != 0) return;
  Seek(graph, 0);
  Play(graph);
  playing_ = 1;
}

int PictureMovie::Position(int graph) const {
  const int position = graph_movie::GetTime(graph);
  const int length = Length(graph);
  return playing_ == 0 && length > 0 && position >= length - kEndTolerance ? length : position;
}

int PictureMovie::Length(int graph) {
  const auto frameUs = static_cast<double>(std::max<std::int64_t>(graph_movie::GetFrameTimeUs(graph), 1));
  return ToInt(graph_movie::GetTotalFrames(graph) * frameUs / 1000);
}

void Visit(SaveBuffer& buffer, PictureMovie& movie) {
  buffer(movie.time_, movie.playing_);
  buffer.As<std::int32_t>(movie.loops_);
  buffer(movie.volume_, movie.speed_);
  // After a load the graph knows nothing of these values, so the next update has to put them back.
  // Saving leaves the flag alone.
  movie.restart_ |= buffer.Reading();
}

}  // namespace kest
