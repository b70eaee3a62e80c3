#include "media/audio/stream_sound.h"

#include <algorithm>
#include <array>
#include <utility>

#include "media/base/log.h"
#include "media/base/tracked.h"

namespace varur {
namespace {

constexpr std::size_t kMaxSources = 3;
// Each turn costs a seek, so a loop of a few frames is left to run dry before it holds up the program.
constexpr std::size_t kMaxTurnsAhead = 32;

// In 256ths of a second. A disk may be slow to answer, so a file is read much further ahead than an image.
struct RingTimes {
  int length;
  int fillAhead;
  int threshold;
};
constexpr RingTimes kImageTimes = {256, 192, 96};
constexpr RingTimes kFileTimes = {3328, 3264, 3072};
constexpr int kSmallStepTime = 32;
// Refills come every 10 ms. A loop shorter than a few of those would run the ring dry with one turn ahead.
constexpr int kShortestQueueTime = 8;

// Keeps all of those times above a frame's length at absurdly low rates.
constexpr int kLowestTimedRate = 256;

}  // namespace

std::shared_ptr<StreamSound::Ring> StreamSound::CreateRing(SoundOutput& output, const StreamSoundSource& source) {
  const WaveFormat& format = source.converter.Format();
  const RingTimes& times = source.fromFile ? kFileTimes : kImageTimes;
  const auto framesOf = [rate = std::max<std::int64_t>(format.rate, kLowestTimedRate)](int time) {
    return static_cast<int>(rate * time / 256);
  };
  auto feed = RingFeed::Create(output, format, framesOf(times.length));
  if (!feed) return nullptr;
  return MakeTrackedShared<Ring>(Here(), Ring{std::move(*feed), framesOf(times.fillAhead), framesOf(times.threshold),
                                              framesOf(kSmallStepTime), framesOf(kShortestQueueTime)});
}

std::unique_ptr<StreamSound> StreamSound::Create(SoundOutput& output, StreamSoundSource source,
                                                 const StreamSound* partner) {
  const bool borrows = partner && !partner->borrowsRing_ && partner->Format() == source.converter.Format();
  auto ring = borrows ? partner->ring_ : CreateRing(output, source);
  if (!ring) {
    AddLogTextU16(u"ストリーム風サウンドバッファの作成に失敗しました\n");
    return nullptr;
  }
  auto sound = std::unique_ptr<StreamSound>(new StreamSound());
  sound->ring_ = std::move(ring);
  sound->borrowsRing_ = borrows;
  sound->sources_.push_back(std::move(source));
  return sound;
}

StreamSound::~StreamSound() {
  if (!HasRing()) return;
  CurrentBuffer().Stop();
  ring_->user = nullptr;
}

bool StreamSound::AppendStreamSource(StreamSoundSource source) {
  const auto refuse = [](std::u16string_view reason) {
    AddLogTextU16(reason);
    return false;
  };
  // The buffer is the one in use, also when it is shared with a sound that plays through it now.
  if (CurrentBuffer().IsPlaying())
    return refuse(u"既に再生中のストリームサウンドデータにデータを追加しようとしました\n");
  if (sources_.size() == kMaxSources) return refuse(u"ストリーム風サウンドの制御データ領域がいっぱいです\n");
  if (source.converter.Format() != Format()) return refuse(u"フォーマットの違う音声データは同時に使うことは出来ません");

  // The ring may hold the old end.
  if (HasWrittenPastAnEnd()) MoveTo(HasSeveralSources() ? 0 : Position());
  sources_.push_back(std::move(source));
  return true;
}

// What the ring already holds plays as it was decoded.
void StreamSound::SetLoopPoint(std::optional<std::int64_t> frame) {
  StreamSoundSource& source = sources_.front();
  source.repeats = 0;
  if (frame) source.converter.SetRestartFrame(*frame);
  source.loopPoint = frame;
}

// An end that the decoding has passed already is sought back to, so that it is not missed.
void StreamSound::SetLoopEnd(std::optional<std::int64_t> frame) {
  sources_.front().loopEnd = frame;
  if (frame && progress_.frameInSource > *frame) SetPosition(Position());
}

std::int64_t StreamSound::TotalFrames() const {
  std::int64_t total = 0;
  for (const StreamSoundSource& source : sources_) total += source.converter.TotalFrames();
  return total;
}

void StreamSound::Prime() {
  if (progress_.primed || (ring_->user && !HasRing())) return;
  ring_->user = this;
  ring_->feed.Restart();
  progress_.primed = true;
  progress_.landmarks = {{0, progress_.frameInSource}};
  ReadFrom(progress_.source, progress_.frameInSource);
  Fill(ring_->fillAhead);
}

Playback::Outcome StreamSound::Play(bool loop, bool fromTop, const SoundSettings& settings) {
  TakeRing();
  if (!fromTop && IsPlaying()) return Outcome::kStillPlaying;
  Halt();

  // Data that has wrapped around was decoded for the other kind of end.
  if (loop != loop_ && std::exchange(wrapped_, false)) MoveTo(0);
  if (fromTop) {
    wrapped_ = false;
    if (Position() != 0) MoveTo(0);
  }
  loop_ = loop;
  stopAtEnd_ = false;
  Prime();
  CurrentBuffer().Apply(settings);
  return CurrentBuffer().Play(true) ? Outcome::kStarted : Outcome::kFailed;
}

void StreamSound::Stop(StopMode mode) {
  if (!HasRing()) return;
  if (mode == StopMode::kNow) {
    Halt();
    // The owner gets its ring back, and its settings reach it again.
    if (borrowsRing_) LeaveRing();
  } else {
    stopAtEnd_ = true;
    loop_ = false;
  }
}

std::int64_t StreamSound::Position() {
  if (!progress_.primed) return progress_.frameInSource;
  Track();
  const std::int64_t played = ring_->feed.Played();
  const Landmark& reached = progress_.landmarks.front();
  return reached.position + std::min(played, progress_.endOfData.value_or(played)) - reached.written;
}

bool StreamSound::SetPosition(std::int64_t frame) {
  if (frame < 0 || frame > TotalFrames() || HasSeveralSources()) return false;
  const bool wasPlaying = IsPlaying();
  MoveTo(frame);
  if (!wasPlaying) return true;
  stopAtEnd_ = false;
  Prime();
  return CurrentBuffer().Play(true);
}

void StreamSound::ForEachBuffer(const std::function<void(SoundBuffer&)>& visit) {
  if (HasRing() || !ring_->user) visit(CurrentBuffer());
}

void StreamSound::Refill() {
  if (!IsPlaying()) return;
  Track();
  const RingFeed& feed = ring_->feed;
  if (progress_.endOfData && feed.Played() >= *progress_.endOfData) return MoveTo(0);
  if (feed.Ahead() > ring_->fillAhead) return;
  Fill(feed.Ahead() < ring_->threshold ? ring_->threshold - feed.Ahead() : ring_->smallStep);
}

// The sound that had the ring stops, and will decode again from where it was.
void StreamSound::TakeRing() {
  if (StreamSound* const other = ring_->user; other && other != this) {
    other->Halt();
    other->LeaveRing();
  }
  ring_->user = this;
}

void StreamSound::LeaveRing() {
  MoveTo(HasSeveralSources() ? 0 : Position());
  ring_->user = nullptr;
}

void StreamSound::Halt() {
  if (HasRing()) CurrentBuffer().Stop();
}

void StreamSound::MoveTo(std::int64_t frame) {
  Halt();
  progress_ = {};
  progress_.frameInSource = frame;
}

void StreamSound::Track() {
  ring_->feed.Track();
  auto& landmarks = progress_.landmarks;
  while (landmarks.size() > 1 && landmarks[1].written <= ring_->feed.Played()) landmarks.pop_front();
}

// Whether the ring holds a turn or an end that has not been heard yet.
bool StreamSound::HasWrittenPastAnEnd() const { return progress_.endOfData || progress_.landmarks.size() > 1; }

void StreamSound::Fill(int frames) {
  while (frames > 0 && !progress_.endOfData) {
    const int copied = CopyFromSource(frames);
    frames -= copied;
    if (copied == 0 && !AdvanceStreamSource()) return;
  }
  // The buffer plays on until a later pass notices the end.
  if (progress_.endOfData) ring_->feed.WriteSilence(std::max(frames, ring_->smallStep));
}

// Returns 0 only where the source ends or turns back.
int StreamSound::CopyFromSource(int frames) {
  StreamSoundSource& source = sources_[progress_.source];
  std::array<std::byte, 16 * 1024> piece;
  std::int64_t wanted = std::min<std::int64_t>(frames, Format().FramesIn(piece.size()));
  // Under a loop, an end that is not behind the loop point would leave nothing to repeat; without one it cuts the
  // sound.
  if (source.loopEnd && (!source.loopPoint || *source.loopEnd > *source.loopPoint))
    wanted = std::clamp<std::int64_t>(*source.loopEnd - progress_.frameInSource, 0, wanted);

  const auto room = std::span(piece).first(Format().BytesOf(wanted));
  const std::int64_t copied = Format().FramesIn(source.converter.Run(room));
  ring_->feed.Write(room.first(Format().BytesOf(copied)));
  progress_.frameInSource += copied;
  return static_cast<int>(copied);
}

// Chooses what follows a source's end. False when that has to wait for a later pass.
bool StreamSound::AdvanceStreamSource() {
  const std::size_t current = progress_.source;
  const StreamSoundSource& source = sources_[current];
  if (!stopAtEnd_ && source.loopPoint) return StartAgainAt(current, *source.loopPoint);

  if (!stopAtEnd_ && progress_.timesEnded < source.repeats) {
    ++progress_.timesEnded;
    ReadFrom(current, 0);
  } else if (current + 1 < sources_.size()) {
    progress_.timesEnded = 0;
    ReadFrom(current + 1, 0);
  } else {
    wrapped_ = true;
    if (loop_) return StartAgainAt(0, 0);
    progress_.endOfData = ring_->feed.Written();
  }
  return true;
}

bool StreamSound::StartAgainAt(std::size_t source, std::int64_t frame) {
  const RingFeed& feed = ring_->feed;
  auto& landmarks = progress_.landmarks;
  // Nothing has come since the last start at this very frame, so nothing ever will.
  if (landmarks.back().written == feed.Written() && landmarks.back().position == frame) {
    progress_.endOfData = feed.Written();
    return true;
  }
  // One turn ahead, no more, so that a stop at the end or a change of the loop reaches the turn after it. A very short
  // loop goes on until a few refills' worth is queued.
  const std::size_t turnsAhead = landmarks.size() - 1;
  if (turnsAhead >= (feed.Ahead() < ring_->shortestQueue ? kMaxTurnsAhead : 1)) return false;

  landmarks.push_back({feed.Written(), frame});
  progress_.timesEnded = 0;
  ReadFrom(source, frame);
  return true;
}

void StreamSound::ReadFrom(std::size_t source, std::int64_t frame) {
  progress_.source = source;
  progress_.frameInSource = frame;
  sources_[source].converter.Seek(frame);
}

}  // namespace varur
