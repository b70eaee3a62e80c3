// Graphs that show a movie, and the calls that control it through the graph.
#pragma once

#include <cstdint>
#include <memory>

#include "media/base/geometry.h"
#include "media/base/tracked.h"

namespace varur {

struct GraphReloadSource;

// The controls give -1 for an invalid graph and 0 for a graph without a movie. `bySystem` marks the pause that comes
// with losing the focus, and its end. The play types are those of movie.h.
namespace graph_movie {
bool IsMovieGraph(int graph);
int Play(int graph, int playType, bool bySystem = false);
int Pause(int graph, bool bySystem = false);
int Seek(int graph, int milliseconds);
int SetVolume(int graph, int volume);  // 0 to 10000
int SetPlaySpeed(int graph, double speed);
int GetTime(int graph);       // milliseconds
int GetPlayState(int graph);  // 1 while it plays
int GetTotalFrames(int graph);
std::int64_t GetFrameTimeUs(int graph);
}  // namespace graph_movie

// An open movie. The image that shows it owns it, so it ends with the last graph that shares that image.
class GraphMovie : public TrackedObject {
 public:
  virtual ~GraphMovie() = default;

  virtual Size FrameSize() const = 0;
  // True if frames arrive by being drawn into the graph, and not by a transfer.
  virtual bool DrawsItsFrames() const = 0;
  // Called once, with the new graph of the frame's size.
  virtual void ShowIn(int graph) = 0;
  // Brings the graph up to date. Called before every draw.
  virtual void UpdateFrame() = 0;
  virtual void OnDeviceReleased() {}

  virtual int Play(int playType, bool bySystem) = 0;
  virtual int Pause(bool bySystem) = 0;
  virtual int Seek(int milliseconds) = 0;
  virtual int SetVolume(int volume) = 0;
  virtual int SetPlaySpeed(double speed) = 0;
  virtual int Time() = 0;
  virtual int PlayState() = 0;
  virtual int TotalFrames() = 0;
  virtual std::int64_t FrameTimeUs() = 0;
};

// Asked, perhaps on a loading thread, for each file that no image decoder takes. The source is a path or a file's
// bytes, and may be kept. Null if it is no movie either.
using MovieOpener = std::unique_ptr<GraphMovie> (*)(const std::shared_ptr<const GraphReloadSource>& source);
void SetMovieOpener(MovieOpener opener);

}  // namespace varur
