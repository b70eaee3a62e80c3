// The sound system on the pulled output, and sounds in which every sample tells where it came from.
#pragma once

#include <gmock/gmock.h>

#include <numeric>

#include "media/audio/sound.h"
#include "media/audio/sound_loading.h"
#include "media/audio/sound_system.h"
#include "media/base/handle.h"
#include "support/log_capture/log_capture.h"
#include "support/native/audio/speakers.h"
#include "support/sound_files/sound_files.h"

namespace test {

// The speakers and the test sounds share this rate, so samples come out unchanged and 8 frames are
// a millisecond.
inline constexpr int kRate = 8000;

// first, first + 1, ... up to but without `end`.
inline Samples Count(int first, int end) {
  // `end` must not be below `first`: the difference becomes a size.
  Samples samples(end - first);
  std::iota(samples.begin(), samples.end(), static_cast<std::int16_t>(first));
  return samples;
}

inline Samples Joined(std::initializer_list<Samples> parts) {
  Samples joined;
  for (const Samples& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// Pulls as many frames as are expected.
inline testing::AssertionResult Hears(const Samples& expected) {
  // Pulling uses the output up, so each call goes on where the last one stopped. Nothing but the
  // left channel is compared.
  const Samples heard = PullSound(static_cast<int>(expected.size())).left;
  const auto [got, wanted] = std::ranges::mismatch(heard, expected);
  if (got == heard.end()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "frame " << got - heard.begin() << " is " << *got << ", not " << *wanted;
}

class Playing : public testing::Test {
 protected:
  Playing() {
    // The speakers must be set before the start, which opens them. The destructor goes the other
    // way round and shuts down before it resets them.
    Speakers() = {.rate = kRate};
    EXPECT_EQ(varur::StartUpSoundSystem(), 0);
  }
  ~Playing() override {
    varur::ShutDownSoundSystem();
    Speakers() = {};
  }

  static int Decoded(const Samples& samples, int buffers = 1) {
    return varur::LoadSoundMemImage({}, MakeWaveFile(samples, kRate), buffers);
  }
  static int Streamed(const Samples& samples, int partner = varur::kNoHandle) {
    return varur::LoadSoundMemImage(kStreaming, MakeWaveFile(samples, kRate), 1, partner);
  }

  bool IsStream(int handle) const {
    // The log keeps growing, so the search begins after what earlier dumps have written.
    const std::size_t before = log_.Text().size();
    EXPECT_EQ(varur::DumpHandleInfo(handle), 0);  // The Sound type's own dump callback.
    return log_.Text().substr(before).contains("Type:Stream");
  }

  static constexpr varur::SoundLoadSettings kStreaming = {.dataMode = varur::SoundDataMode::kImageStream};
  LogCapture log_;
};

}  // namespace test
