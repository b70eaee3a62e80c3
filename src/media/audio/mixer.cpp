/*
 * Mixes the running sound buffers into blocks of output. A buffer enters the mixer's list when it
 * runs and leaves it when it halts or its voice ends. MixThrough sums the listed voices into a
 * work buffer, limits the sums and stores them in the output format, as floats or as integers. One
 * lock guards the list, the voices and the count of frames put out. That count, together with the
 * output clock, lets a buffer tell which frame is being heard instead of the last one mixed.
 */
#include "media/audio/mixer.h"

#include <algorithm>
#include <utility>

#include "media/base/bytes.h"
#include "media/base/log.h"
#include "media/base/numeric.h"

namespace varur {
namespace {

void StoreSample(std::byte* sample, int /*bytes*/, float value) { StoreLittleEndian(sample, value); }

// The lower bytes of a wider sample stay zero.
void StoreSample(std::byte* sample, int bytes, std::int64_t value) {
  // In a 24-bit sample the value goes into bytes 1 and 2, and byte 0 keeps its zero.
  StoreLittleEndian(sample + bytes - 2, static_cast<std::int16_t>(value));
}

float Middle(MixFrame<float> frame) { return (frame.left + frame.right) / 2; }
std::int64_t Middle(MixFrame<std::int64_t> frame) { return (frame.left + frame.right) >> 1; }

template <typename T>
void StoreFrames(std::span<MixFrame<T>> mix, const MixOutputFormat& format, std::byte* output) {
  const int sampleBytes = format.bits / 8;
  const int frameBytes = format.BlockAlign();
  const bool mono = format.channels == 1;
  // Also silences the channels after the first two, which the loop does not write.
  std::fill_n(output, mix.size() * frameBytes, std::byte{0});
  for (const MixFrame<T> frame : mix) {
    StoreSample(output, sampleBytes, mono ? Middle(frame) : frame.left);
    if (!mono) StoreSample(output + sampleBytes, sampleBytes, frame.right);
    output += frameBytes;
  }
}

}  // namespace

// Everything that the mixer reads is written under its lock.
class Mixer::MixedBuffer final : public SoundBuffer {
 public:
  // The base class reads the wave before the pointer is moved into wave_, since bases are
  // initialized first.
  MixedBuffer(Mixer& mixer, std::shared_ptr<Wave> wave) : SoundBuffer(*wave), mixer_(mixer), wave_(std::move(wave)) {
    voice_.wave = wave_.get();
    voice_.frequency = Format().rate;
  }
  // The mixer's list holds plain pointers, so the buffer has to leave it before it goes.
  ~MixedBuffer() override { Halt(); }

  // For the mixer, which drops the buffer from its list when this gives false.
  template <typename T>
  bool AddTo(std::span<MixFrame<T>> mix) {
    running_ = AddVoice(voice_, mixer_.format_.rate, mix);
    return running_;
  }
  // Adds this buffer and then `second`, both of which go on running, or adds nothing and gives false.
  template <typename T>
  bool AddWith(MixedBuffer& second, std::span<MixFrame<T>> mix) {
    return AddVoicePair(voice_, second.voice_, mixer_.format_.rate, mix);
  }
  void ForgetStart() { start_.reset(); }
  // Silence went out before the rest of it.
  void DelayStart(std::int64_t outputFrames) {
    // The output clock also counts the silence. Without the shift, the position would run on while
    // nothing of the sound was heard.
    if (start_) start_->mixedFrames += outputFrames;
  }

  int Position() const override {
    const ScopedLock lock(mixer_.lock_);
    // Without an even run since a known start, or without a clock, the answer is the frame that
    // the mixer has reached.
    const auto clock = running_ && start_ && !frequencySet_ && mixer_.clock_ ? mixer_.clock_() : std::nullopt;
    if (!clock || clock->ticksPerSecond == 0 || Frames() == 0) return voice_.frame;

    // Never before the start, and never ahead of the mixer: a position that went back would be taken for a lap.
    const auto now = static_cast<std::int64_t>(MultiplyDivide(clock->position, Format().rate, clock->ticksPerSecond));
    const std::int64_t mixed = OwnFrames(mixer_.mixedFrames_ - start_->mixedFrames);
    // With a 44100 Hz wave on 48000 Hz output, started from frame 100 at output frame 48000, a
    // clock at 1.5 seconds gives 66150 - 44100 = 22050 frames since the start, and so frame 22150.
    const std::int64_t frame = start_->frame + std::clamp<std::int64_t>(now - OwnFrames(start_->mixedFrames), 0, mixed);
    return static_cast<int>(voice_.loop ? frame % Frames() : std::min<std::int64_t>(frame, Frames()));
  }

  bool Write(int frame, std::span<const std::byte> bytes) override {
    const ScopedLock lock(mixer_.lock_);
    // The wave is treated as a ring: 300 bytes written at byte 900 of 1000 put 100 at the end and
    // 200 at the start. The piece must not be longer than the wave.
    const auto toEnd = wave_->data.Span().subspan(Format().BytesOf(frame));
    const std::size_t first = std::min(bytes.size(), toEnd.size());
    std::ranges::copy(bytes.first(first), toEnd.begin());
    std::ranges::copy(bytes.subspan(first), wave_->data.begin());
    return true;
  }

 private:
  struct Start {
    std::int64_t mixedFrames;
    int frame;
  };

  std::int64_t OwnFrames(std::int64_t outputFrames) const { return outputFrames * Format().rate / mixer_.format_.rate; }

  bool Run(bool loop) override {
    const ScopedLock lock(mixer_.lock_);
    voice_.loop = loop;
    // A buffer that runs already just takes the new loop setting. Listing it twice would mix it
    // twice.
    if (std::exchange(running_, true)) return true;
    mixer_.playing_.insert(mixer_.playing_.begin(), this);
    start_ = Start{mixer_.mixedFrames_, voice_.frame};
    return true;
  }

  void Halt() override {
    const ScopedLock lock(mixer_.lock_);
    // The list is touched just when the buffer was running, so halting twice does no harm.
    if (std::exchange(running_, false)) std::erase(mixer_.playing_, this);
  }

  bool IsRunning() const override {
    const ScopedLock lock(mixer_.lock_);
    return running_;
  }

  bool MoveTo(int frame) override {
    const ScopedLock lock(mixer_.lock_);
    voice_.frame = frame;
    voice_.fraction = 0;
    // The jump breaks the link between clock and position. Until the buffer is halted and run
    // again, Position gives the mixed frame.
    ForgetStart();
    return true;
  }

  void UpdateGains() override {
    // Worked out before the lock is taken, so that mixing waits for no more than the assignment.
    const StereoGain gain = MixerGains(Settings());
    const ScopedLock lock(mixer_.lock_);
    voice_.gain = gain;
  }

  void UpdateFrequency() override {
    constexpr double kNegligibleFraction = 0.0001;
    const ScopedLock lock(mixer_.lock_);
    voice_.frequency = Frequency();
    if (Frequency() != Format().rate || voice_.fraction < kNegligibleFraction) voice_.fraction = 0;
    // Stays set even when the frequency returns to the wave's own, because the frames since the
    // start no longer follow the clock evenly.
    frequencySet_ = true;
  }

  Mixer& mixer_;
  const std::shared_ptr<Wave> wave_;
  Voice voice_;
  bool running_ = false;
  // The output clock tells the position only of a buffer that has run evenly since its start.
  std::optional<Start> start_;
  bool frequencySet_ = false;
};

bool Mixer::Connect(const MixOutputFormat& format, int workFrames, OutputClockReader clock) {
  const ScopedLock lock(lock_);
  const std::size_t frames = std::max(workFrames, 1);
  // When this fails, the format, clock and limiter stay as they were.
  if (!(format.isFloat ? floatWork_.Allocate(frames) : integerWork_.Allocate(frames))) {
    AddLogTextU16(u"自前ミキシング処理用のメモリの確保に失敗しました\n");
    return false;
  }
  format_ = format;
  clock_ = std::move(clock);
  // The gain takes half a second to return: 24000 frames at 48000 Hz.
  limiter_ = Limiter(format.rate / 2);
  mixedFrames_ = 0;
  // Their starts were counted in output frames of the previous connection, and the count has just
  // gone back to 0.
  for (MixedBuffer* buffer : playing_) buffer->ForgetStart();
  return true;
}

void Mixer::Disconnect() {
  const ScopedLock lock(lock_);
  clock_ = nullptr;
}

// The buffer keeps a reference to this mixer and takes its lock even when destroyed, so the mixer
// must outlive it.
std::unique_ptr<SoundBuffer> Mixer::CreateSoundBuffer(std::shared_ptr<Wave> wave) {
  return std::unique_ptr<MixedBuffer>(new MixedBuffer(*this, std::move(wave)));
}

void Mixer::MixSoundBuffers(std::span<std::byte> output) {
  const ScopedLock lock(lock_);
  if (format_.isFloat) {
    MixThrough(floatWork_.Span(), output);
  } else {
    MixThrough(integerWork_.Span(), output);
  }
}

void Mixer::MixSilence(std::span<std::byte> output) {
  const ScopedLock lock(lock_);
  const std::size_t frames = output.size() / format_.BlockAlign();
  std::ranges::fill(output.first(frames * format_.BlockAlign()), std::byte{0});
  // Silence counts as output too, to keep the count in step with the clock.
  mixedFrames_ += static_cast<std::int64_t>(frames);
  for (MixedBuffer* buffer : playing_) buffer->DelayStart(static_cast<std::int64_t>(frames));
}

// In the order of the list, which is the order of each frame's sums: two at a time where they can go together. The
// buffers that end are dropped.
template <typename T>
void Mixer::AddPlaying(std::span<MixFrame<T>> mix) {
  std::size_t kept = 0;
  for (std::size_t next = 0; next < playing_.size();) {
    MixedBuffer* const buffer = playing_[next];
    // A refused pair has added nothing, so the first buffer can still be added alone, and the
    // second gets its chance to pair with the one after it.
    if (next + 1 < playing_.size() && buffer->AddWith(*playing_[next + 1], mix)) {
      // The kept entries never overtake the read position, so no buffer is overwritten before its
      // turn.
      playing_[kept++] = buffer;
      playing_[kept++] = playing_[next + 1];
      next += 2;
      continue;
    }
    if (buffer->AddTo(mix)) playing_[kept++] = buffer;
    ++next;
  }
  playing_.resize(kept);
}

template <typename T>
void Mixer::MixThrough(std::span<MixFrame<T>> work, std::span<std::byte> output) {
  const std::size_t frames = output.size() / format_.BlockAlign();
  // An output of 1000 frames with room for 480 is mixed as 480, 480 and 40.
  for (std::size_t done = 0; done < frames; done += work.size()) {
    const auto mix = work.first(std::min(work.size(), frames - done));
    // The voices add to what is there, so each block has to begin at zero.
    std::ranges::fill(mix, MixFrame<T>{});
    AddPlaying(mix);
    limiter_.Apply(mix);
    StoreFrames(mix, format_, &output[done * format_.BlockAlign()]);
  }
  // Raised once for the whole output. The lock is held throughout, so Position never meets voices
  // that are ahead of the count.
  mixedFrames_ += static_cast<std::int64_t>(frames);
}

}  // namespace varur
