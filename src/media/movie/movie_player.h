// What a way of playing movies offers to a movie handle. Once open, a player is used by the main thread alone.
#pragma once

#include <cstdint>
#include <optional>

#include "media/base/tracked.h"
#include "media/movie/yuv_planes.h"

namespace varur {

inline constexpr int kFullMovieVolume = 10000;

// Whatever a file claims, larger frames are refused.
inline constexpr int kMaxMovieSide = 8192;
constexpr bool IsMovieFrameSize(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= kMaxMovieSide && height <= kMaxMovieSide;
}

enum class FrameForm { kImage, kPlanes };

// Either an image or planes. Valid until the player is next used.
struct MovieFrame {
  const BaseImage* image = nullptr;
  const YuvPlanes* planes = nullptr;
  bool limitedRange = false;  // Of the planes.
  Rect visible;
};

class MoviePlayer : public TrackedObject {
 public:
  MoviePlayer() = default;
  MoviePlayer(const MoviePlayer&) = delete;
  MoviePlayer& operator=(const MoviePlayer&) = delete;
  virtual ~MoviePlayer() = default;

  virtual Size FrameSize() const = 0;
  virtual int TotalFrames() const = 0;
  virtual std::int64_t FrameTimeUs() const = 0;
  virtual int TimeMs() const = 0;
  // For a player whose time runs by itself, so that asking it needs no update first.
  virtual bool TellsItsOwnTime() const { return false; }

  // From where it stands.
  virtual void Run(bool loop) = 0;
  virtual bool Halt() = 0;
  // Catches up with the time, between Run and Halt. False when the movie has ended, and so stands still.
  virtual bool Advance() = 0;
  // For a player that runs by itself, and may end between two calls of Advance.
  virtual bool HasStoppedByItself() { return false; }

  virtual bool Seek(int milliseconds) = 0;
  virtual bool SetVolume(int volume) = 0;  // 0 to kFullMovieVolume
  virtual bool SetPlayRate(double rate) = 0;

  // The current frame if it has not been taken yet, or `again`. One without planes comes as an image.
  virtual std::optional<MovieFrame> TakeFrame(FrameForm form, bool again) = 0;
};

}  // namespace varur
