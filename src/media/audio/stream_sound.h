// A sound that is decoded while it plays: up to three sources, one after the other, through one ring.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "media/audio/playback.h"
#include "media/audio/ring_feed.h"
#include "media/audio/sound_converter.h"
#include "media/base/tracked.h"

namespace varur {

struct StreamSoundSource {
  SoundConverter converter;
  bool fromFile = false;
  int repeats = 0;                        // After the first play.
  std::optional<std::int64_t> loopPoint;  // With one, it repeats for ever.
  std::optional<std::int64_t> loopEnd;
};

class StreamSound final : public Playback {
 public:
  // Plays through the ring of `partner`, if there is one that has its own and the format fits. Failures are logged.
  static std::unique_ptr<StreamSound> Create(SoundOutput& output, StreamSoundSource source,
                                             const StreamSound* partner = nullptr);
  ~StreamSound() override;

  bool AppendStreamSource(StreamSoundSource source);
  bool HasSeveralSources() const { return sources_.size() > 1; }

  // Of the first source.
  void SetLoopPoint(std::optional<std::int64_t> frame);
  void SetLoopEnd(std::optional<std::int64_t> frame);

  // Fills the ring so that playing can start at once, unless another sound has it.
  void Prime();

  std::int64_t TotalFrames() const override;
  Outcome Play(bool loop, bool fromTop, const SoundSettings& settings) override;
  void Stop(StopMode mode) override;
  bool IsPlaying() const override { return HasRing() && CurrentBuffer().IsPlaying(); }
  std::int64_t Position() override;
  bool SetPosition(std::int64_t frame) override;
  SoundBuffer& CurrentBuffer() const override { return ring_->feed.Target(); }
  void ForEachBuffer(const std::function<void(SoundBuffer&)>& visit) override;
  void Refill() override;

 private:
  // Lives as long as any sound that shares it.
  struct Ring {
    RingFeed feed;
    int fillAhead;      // No more is written while this many frames wait.
    int threshold;      // With fewer waiting, the ring is topped up to this many at once.
    int smallStep;      // What is written otherwise.
    int shortestQueue;  // With less waiting, a short loop is decoded more than one turn ahead.
    StreamSound* user = nullptr;
  };

  // From this frame of the feed on, the ring holds the sound from `position` on.
  struct Landmark {
    std::int64_t written;
    std::int64_t position;
  };

  // How far the decoding has come. Forgotten at every jump.
  struct Progress {
    std::size_t source = 0;
    int timesEnded = 0;
    std::int64_t frameInSource = 0;
    bool primed = false;
    std::optional<std::int64_t> endOfData;  // As a frame of the feed.
    TrackedDeque<Landmark> landmarks{
        TrackedAllocator<Landmark>()};  // The first has been reached, the others lie ahead.
  };

  static std::shared_ptr<Ring> CreateRing(SoundOutput& output, const StreamSoundSource& source);

  bool HasRing() const { return ring_->user == this; }
  void TakeRing();
  // Forgets what the ring holds, and will decode again from where it was.
  void LeaveRing();
  void Halt();
  void MoveTo(std::int64_t frame);
  void Track();
  bool HasWrittenPastAnEnd() const;

  void Fill(int frames);
  int CopyFromSource(int frames);
  bool AdvanceStreamSource();
  bool StartAgainAt(std::size_t source, std::int64_t frame);
  void ReadFrom(std::size_t source, std::int64_t frame);

  TrackedVector<StreamSoundSource> sources_{TrackedAllocator<StreamSoundSource>()};
  std::shared_ptr<Ring> ring_;
  bool borrowsRing_ = false;
  Progress progress_;
  bool loop_ = false;
  bool stopAtEnd_ = false;  // The next end of a source that would turn back or repeat goes on instead.
  bool wrapped_ = false;    // The last source has ended since the play began from the top.
};

}  // namespace varur
