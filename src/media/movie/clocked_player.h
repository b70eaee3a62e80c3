// Plays a decoder's frames by the library's own clock, and keeps a soundtrack in step with them.
#pragma once

#include <memory>

#include "media/base/clock.h"
#include "media/base/tracked.h"
#include "media/movie/frame_decoder.h"
#include "media/movie/movie_player.h"
#include "media/movie/soundtrack.h"

namespace varur {

// What a looping movie does with a sound that outlasts its frames.
enum class LongerSound { kLoopsByItself, kRestartsWithFrames };

class ClockedPlayer final : public MoviePlayer {
 public:
  ClockedPlayer(std::unique_ptr<FrameDecoder> decoder, Soundtrack sound, LongerSound longerSound,
                TrackedFunction<std::uint64_t()> nowUs = GetTickMicroseconds);

  Size FrameSize() const override { return info_.picture.Extent(); }
  int TotalFrames() const override { return info_.totalFrames; }
  std::int64_t FrameTimeUs() const override { return varur::FrameTimeUs(info_); }
  int TimeMs() const override;

  void Run(bool loop) override;
  bool Halt() override;
  bool Advance() override;

  bool Seek(int milliseconds) override;
  bool SetVolume(int volume) override;
  bool SetPlayRate(double rate) override;

  std::optional<MovieFrame> TakeFrame(FrameForm form, bool again) override;

 private:
  int DueFrame(std::uint64_t now);
  void PlayOnTo(int due, std::uint64_t now);
  void PlaySoundOn() { sound_.Play(loop_ && soundLoopsByItself_); }

  // Before the sound, which may be reading a temporary file of the decoder's.
  const std::unique_ptr<FrameDecoder> decoder_;
  const VideoInfo info_;
  Soundtrack sound_;
  const bool soundLoopsByItself_;
  TrackedFunction<std::uint64_t()> nowUs_;
  MovieClock clock_;

  bool running_ = false;
  bool loop_ = false;
  int frame_ = 0;
  std::optional<int> takenFrame_;
  std::optional<BaseImage> image_;
};

}  // namespace varur
