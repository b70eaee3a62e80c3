// A source of numbered video frames that keeps no time of its own.
#pragma once

#include <optional>

#include "media/base/tracked.h"
#include "media/movie/movie_clock.h"
#include "media/movie/yuv_planes.h"

namespace varur {

// How a kind of movie turns its frames into times.
enum class FrameTimes {
  kExact,  // In whole fractions of the rate, rounded down.
  // By the frames a second in double precision, each result truncated: a time can fall a unit short of a frame
  // boundary, and a seek to the very start of a frame land on the one before.
  kDouble,
};

struct VideoInfo {
  Rect picture;  // The part of the planes that is shown.
  FrameRate rate;
  int totalFrames = 0;  // At least 1.
  FrameTimes times = FrameTimes::kExact;
};

// The time of the whole movie and of one frame, the start of a frame, and the frame shown at a time.
std::int64_t LengthMs(const VideoInfo& info);
std::int64_t FrameTimeUs(const VideoInfo& info);
std::int64_t FrameStartMs(const VideoInfo& info, int frame);
std::int64_t FrameAtMs(const VideoInfo& info, std::int64_t milliseconds);

// Where a seek to a time lands: the frame shown, and the position of the sound.
struct SeekPoint {
  int frame = 0;
  std::int64_t soundMs = 0;
};

// It starts at frame 0, and is given only frames that exist.
class FrameDecoder : public TrackedObject {
 public:
  FrameDecoder() = default;
  FrameDecoder(const FrameDecoder&) = delete;
  FrameDecoder& operator=(const FrameDecoder&) = delete;
  virtual ~FrameDecoder() = default;

  virtual VideoInfo Info() const = 0;

  // Nothing at or past the end. By default the frame holds the time and the sound goes to the very time asked for.
  virtual std::optional<SeekPoint> SeekPointAt(int milliseconds) const;
  // Returns the frame that it now stands on.
  virtual int Seek(int frame) = 0;
  // True if wrapping around is a seek to the frame reached: the clock starts again at that frame and the sound at
  // its start. Otherwise the clock runs on and the sound starts again from the top.
  virtual bool WrapsBySeeking() const { return false; }
  // Playing has reached `due`, perhaps by wrapping around. Returns the frame that it has moved to.
  virtual int PlayOnTo(int due) = 0;

  // The current frame in limited range, valid until the next move. Null if it cannot be decoded.
  virtual const YuvPlanes* Planes() = 0;
};

}  // namespace varur
