// A source of numbered video frames that keeps no time of its own.
#pragma once

#include <optional>

#include "media/movie/movie_clock.h"
#include "media/movie/yuv_planes.h"

namespace varur {

struct VideoInfo {
  Rect picture;  // The part of the planes that is shown.
  FrameRate rate;
  int totalFrames = 0;  // At least 1.
};

// Where a seek to a time lands: the frame shown, and the position of the sound.
struct SeekPoint {
  int frame = 0;
  std::int64_t soundMs = 0;
};

// It starts at frame 0, and is given only frames that exist.
class FrameDecoder {
 public:
  FrameDecoder() = default;
  FrameDecoder(const FrameDecoder&) = delete;
  FrameDecoder& operator=(const FrameDecoder&) = delete;
  virtual ~FrameDecoder() = default;

  virtual VideoInfo Info() const = 0;

  // Nothing at or past the end. By default the frame holds the time and the sound goes to the very time asked for.
  virtual std::optional<SeekPoint> SeekPointAt(int milliseconds) const {
    const VideoInfo info = Info();
    if (milliseconds >= info.rate.LengthOf(info.totalFrames, kMilliseconds)) return std::nullopt;
    return SeekPoint{static_cast<int>(info.rate.FramesIn(milliseconds, kMilliseconds)), milliseconds};
  }
  virtual void Seek(int frame) = 0;
  // True if wrapping around is a seek to the frame reached: the clock starts again at that frame and the sound at
  // its start. Otherwise the clock runs on and the sound starts again from the top.
  virtual bool WrapsBySeeking() const { return false; }
  // Playing has reached `due`, perhaps by wrapping around. Returns the frame that it has moved to.
  virtual int PlayOnTo(int due) = 0;

  // The current frame in limited range, valid until the next move. Null if it cannot be decoded.
  virtual const YuvPlanes* Planes() = 0;
};

}  // namespace varur
