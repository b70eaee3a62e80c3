/*
 * Gives the sound system an output that mixes only when a test asks. StartSoundOutput makes it
 * from the settings in Speakers(), and it registers itself in `current`, where PullSound finds it.
 * Without a running output, PullSound throws.
 */
#include "support/native/audio/speakers.h"

#include <algorithm>
#include <stdexcept>

#include "media/audio/mixer.h"
#include "media/audio/output.h"
#include "media/audio/sound_system.h"

namespace {

using namespace varur;

class PulledOutput;
PulledOutput* current = nullptr;

// Has no delay: a frame counts as heard once it is pulled.
class PulledOutput final : public SoundOutput {
 public:
  explicit PulledOutput(int rate) : rate_(rate) {
    // A throw here leaves `current` unset, as the destructor that would clear it does not run.
    if (!mixer_.Connect({.rate = rate}, PeriodFrames())) throw std::bad_alloc();
    current = this;
  }
  ~PulledOutput() override { current = nullptr; }

  std::unique_ptr<SoundBuffer> CreateSoundBuffer(const std::shared_ptr<Wave>& wave) override {
    return mixer_.CreateSoundBuffer(wave);
  }

  int Rate() const { return rate_; }
  bool IsOpen() const override { return test::Speakers().present; }

  test::PulledSound Pull(int frames) {
    test::PulledSound sound;
    std::vector<std::int16_t> samples;
    // Goes in periods of 10 ms so that the streams are fed between them. At 48000 Hz, 1000 frames
    // are mixed as 480, 480 and 40.
    for (; frames > 0; frames -= PeriodFrames()) {
      samples.resize(2 * std::min(frames, PeriodFrames()));
      mixer_.MixSoundBuffers(std::as_writable_bytes(std::span(samples)));
      FeedSounds();
      // Samples alternate between left and right.
      for (std::size_t i = 0; i < samples.size(); i += 2) {
        sound.left.push_back(samples[i]);
        sound.right.push_back(samples[i + 1]);
      }
    }
    return sound;
  }

 private:
  int PeriodFrames() const { return rate_ / 100; }

  int rate_;
  Mixer mixer_;
};

PulledOutput& Current() {
  if (!current) throw std::logic_error("The sound system is not running");
  return *current;
}

}  // namespace

std::unique_ptr<SoundOutput> varur::StartSoundOutput() {
  // Null when there is no device. The rate is fixed here, so changing the setting later has no
  // effect on this output.
  return test::Speakers().present ? std::make_unique<PulledOutput>(test::Speakers().rate) : nullptr;
}

namespace test {

SpeakerSettings& Speakers() {
  static SpeakerSettings settings;
  return settings;
}

PulledSound PullSound(int frames) { return Current().Pull(frames); }

PulledSound PullSound(std::chrono::milliseconds length) {
  // Part frames are dropped: 25 ms at 44100 Hz is 1102 frames.
  return PullSound(static_cast<int>(length.count() * Current().Rate() / 1000));
}

}  // namespace test
