// Steers the movie that a picture shows, and remembers enough of it to take it up again after a load or a lost device.
#pragma once

#include "runtime/data/save_buffer.h"
#include "runtime/presentation/pictures/picture_image_cache.h"

namespace kest {

// The calls do no harm to a graph that is no movie. `master` is the music's volume in percent.
class PictureMovie {
 public:
  // Plays from the beginning. False when the graph is no movie.
  static bool Rewind(int graph);

  // For a picture that has taken another image. Only one that was just loaded is started.
  void Take(const PictureImageCache::Found& found, int master);

  // 0 and less pauses.
  void SetSpeed(int graph, int percent);
  void Seek(int graph, int milliseconds);
  void SetVolume(int graph, int percent, int master);

  // The next update puts the movie back into the remembered state.
  void RequestRestart() { restart_ |= time_ >= 0; }
  bool RestartPending() const { return restart_; }
  void Update(const PictureImage& image, int master);

  // In milliseconds.
  int Position(int graph) const;
  static int Length(int graph);

  friend void Visit(SaveBuffer& buffer, PictureMovie& movie);

 private:
  void Restart(int graph, int master);
  void Poll(int graph);

  int time_ = -1;     // In milliseconds; -1 before there was a movie.
  int playing_ = -1;  // Otherwise 0 or 1.
  bool loops_ = false;
  int volume_ = 100;
  int speed_ = 100;
  bool restart_ = false;
};

}  // namespace kest
