// Movie handles. A movie does not move by itself: each UpdateFrame catches up with the time that has passed.
// A loading thread may open one; all else is for the main thread.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "media/base/handle.h"
#include "media/base/tracked.h"
#include "media/movie/movie_player.h"

namespace varur {

// Play types.
inline constexpr int kKeepMoviePlayType = -1;
inline constexpr int kMovieLoopBit = 2;

// The calls that can fail give 0 or -1.
class MovieHandle final : public HandleObject {
 public:
  explicit MovieHandle(std::unique_ptr<MoviePlayer> player) : player_(std::move(player)) {}

  Size FrameSize() const { return player_->FrameSize(); }
  int TotalFrames() const { return player_->TotalFrames(); }
  std::int64_t FrameTimeUs() const { return player_->FrameTimeUs(); }

  // From where it stands. `onlyIfPlaying` takes back just a pause with `keepPlaying`.
  void Play(int playType, bool onlyIfPlaying = false);
  void Pause(bool keepPlaying = false);
  bool IsPlaying();

  int Seek(int milliseconds);
  int TimeMs();
  int SetVolume(int volume);  // 0 to 10000: hundredths of a decibel above silence.
  int SetPlayRate(double rate);

  void UpdateFrame();
  // Called at the end of each update, to take the frame if there is a new one.
  void SetFrameCallback(TrackedFunction<void(MoviePlayer&)> callback) { frameCallback_ = std::move(callback); }

 private:
  enum class State {
    kStopped,
    kRunning,
    kHeld,  // Stands still, but counts as playing.
  };

  std::unique_ptr<MoviePlayer> player_;
  TrackedFunction<void(MoviePlayer&)> frameCallback_;
  State state_ = State::kStopped;
  bool loop_ = false;
};

// Each gives -1 when it has been done already. The end deletes every movie.
int StartUpMovieSystem();
int ShutDownMovieSystem();

// Ogg Theora, or whatever the system plays. The handle, or -1.
int OpenMovieHandle(std::u16string_view path);
// Ogg Theora only. The movie holds on to `owner`, which must keep the image alive.
int OpenMovieHandle(std::span<const std::byte> image, std::shared_ptr<const void> owner);

// Null for an invalid handle.
MovieHandle* GetMovieHandleRecord(int handle);

// -1 while the system is not started.
int PauseMoviesOnDeactivation();
int ResumeMoviesAfterActivation();

}  // namespace varur
