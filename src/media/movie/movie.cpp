/*
 * Keeps the table of open movies and drives each one's player through three states: stopped,
 * running and held. Opening picks a player and wraps it in a handle; UpdateFrame then advances a
 * running player and offers it to the frame callback. The table exists only between
 * StartUpMovieSystem and ShutDownMovieSystem, and outside that time opening and looking up fail.
 */
#include "media/movie/movie.h"

#include <algorithm>

#include "media/base/handle_table.h"
#include "media/base/log.h"
#include "media/io/files.h"
#include "media/io/memory_stream.h"
#include "media/movie/clocked_player.h"
#include "media/movie/platform_movie.h"
#include "media/movie/theora_decoder.h"

namespace varur {
namespace {

std::unique_ptr<HandleTable<MovieHandle>> movies;

int AddMovie(std::unique_ptr<MoviePlayer> player) {
  const MovieHandle* const movie = movies->Create(std::move(player));
  return movie ? movie->Handle() : -1;
}

int AddTheoraMovie(std::unique_ptr<FrameDecoder> decoder, Soundtrack sound) {
  return AddMovie(std::unique_ptr<MoviePlayer>(
      new ClockedPlayer(std::move(decoder), std::move(sound), LongerSound::kLoopsByItself)));
}

// Without the table's lock, since a frame callback takes the graphs' and deleting a graph takes the two the other way.
int ForEachMovie(void (*visit)(MovieHandle&)) {
  if (!movies) return -1;
  // Goes by a list of handles and looks each one up again, passing over any that gives no record.
  for (const int handle : movies->Handles()) {
    if (MovieHandle* const movie = movies->Peek(handle)) visit(*movie);
  }
  return 0;
}

}  // namespace

void MovieHandle::Play(int playType, bool onlyIfPlaying) {
  // With `onlyIfPlaying` just a held movie gets past this line.
  if (state_ == State::kRunning || (onlyIfPlaying && state_ == State::kStopped)) return;
  // The keep value has to be ruled out first: -1 has the loop bit set, so it would turn looping
  // on.
  if (playType != kKeepMoviePlayType) loop_ = (playType & kMovieLoopBit) != 0;
  state_ = State::kRunning;
  player_->Run(loop_);
}

void MovieHandle::Pause(bool keepPlaying) {
  if (state_ != State::kRunning) return;
  // While the sound still plays, or a movie that waits for it on its last frame would seem to have ended.
  UpdateFrame();
  // The update may just have ended the movie, so the state is checked again. If the player refuses
  // to halt, the movie stays running.
  if (state_ == State::kRunning && player_->Halt()) state_ = keepPlaying ? State::kHeld : State::kStopped;
}

bool MovieHandle::IsPlaying() {
  // This also applies to a held movie, whose player may have come to its end.
  if (state_ != State::kStopped && player_->HasStoppedByItself()) state_ = State::kStopped;
  return state_ != State::kStopped;
}

int MovieHandle::Seek(int milliseconds) { return player_->Seek(milliseconds) ? 0 : -1; }

int MovieHandle::TimeMs() {
  // One that keeps its own time answers as it stands, so one that has run to its end answers the end, loop or not.
  if (!player_->TellsItsOwnTime()) UpdateFrame();
  return player_->TimeMs();
}

int MovieHandle::SetVolume(int volume) { return player_->SetVolume(std::clamp(volume, 0, kFullMovieVolume)) ? 0 : -1; }

int MovieHandle::SetPlayRate(double rate) { return player_->SetPlayRate(rate) ? 0 : -1; }

void MovieHandle::UpdateFrame() {
  // Only a running movie advances, but the callback is called in every state, so the last frame
  // can still be taken after the end.
  if (state_ == State::kRunning && !player_->Advance()) state_ = State::kStopped;
  if (frameCallback_) frameCallback_(*player_);
}

int StartUpMovieSystem() {
  if (movies) return -1;
  movies = std::unique_ptr<HandleTable<MovieHandle>>(new HandleTable<MovieHandle>(HandleType::kMovie));
  return 0;
}

int ShutDownMovieSystem() {
  if (!movies) return -1;
  movies.reset();
  return 0;
}

int OpenMovieHandle(std::u16string_view path) {
  if (!movies) return -1;
  // Theora is tried first, and the system's players only get a file that this decoder turns down.
  // The soundtrack opens the same path for itself.
  if (auto decoder = OpenTheoraDecoder(OpenStreamByPath(path)))
    return AddTheoraMovie(std::move(decoder), Soundtrack::FromFile(path, SoundReaderKind::kVorbis));
  if (auto player = OpenPlatformMovie(path)) return AddMovie(std::move(player));
  return AddLogTextFail(u"ムービーファイルオープン処理時にエラーが発生しました");
}

int OpenMovieHandle(std::span<const std::byte> image, std::shared_ptr<const void> owner) {
  if (!movies) return -1;
  std::unique_ptr<Stream> stream = OpenMemoryStream(image);
  // The owner goes with the stream, though the soundtrack reads the same bytes. ClockedPlayer
  // destroys its sound before its decoder, and that order matters here.
  stream->KeepAlive(std::move(owner));
  if (auto decoder = OpenTheoraDecoder(std::move(stream)))
    return AddTheoraMovie(std::move(decoder), Soundtrack::FromImage(image, SoundReaderKind::kVorbis));
  return AddLogTextFail(u"ムービーファイルオープン処理時に失敗しました");
}

MovieHandle* GetMovieHandleRecord(int handle) { return movies ? movies->Get(handle) : nullptr; }

int PauseMoviesOnDeactivation() {
  // Held rather than stopped, so that ResumeMoviesAfterActivation can tell these from movies
  // paused by a caller.
  return ForEachMovie([](MovieHandle& movie) { movie.Pause(true); });
}

int ResumeMoviesAfterActivation() {
  return ForEachMovie([](MovieHandle& movie) { movie.Play(kKeepMoviePlayType, true); });
}

}  // namespace varur
