// Hands the newest raw video sample from a streaming thread to the main thread, which makes a frame of it.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <span>
#include <variant>

#include "media/image/yuv.h"
#include "media/movie/movie_player.h"

namespace varur {

struct SampleFormat {
  std::variant<ColorFormat, YuvLayout> pixels;  // RGB rows are padded to four bytes. YUV has the full range.
  Size size;
  bool bottomUp = false;  // YUV never is.
};

class LatestSample {
 public:
  // Replaces a sample that was not taken. False for one that is too short for its format.
  bool Put(const SampleFormat& format, std::span<const std::byte> sample);

  // As MoviePlayer::TakeFrame.
  std::optional<MovieFrame> TakeFrame(FrameForm form, bool again);

 private:
  struct Sample {
    SampleFormat format;
    Buffer bytes;  // From the top row down.
  };

  bool TakeNewSample();
  std::optional<MovieFrame> SplitIntoPlanes(YuvLayout layout);
  std::optional<MovieFrame> ConvertToImage(YuvLayout layout);

  std::mutex mutex_;
  Sample incoming_;
  bool hasNewSample_ = false;

  // The main thread's own.
  Sample shown_;
  BaseImage image_;
  YuvPlanes planes_;
};

}  // namespace varur
