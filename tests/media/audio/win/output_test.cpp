// Records what reaches the desktop's speakers through each output.
#include <gmock/gmock.h>
#include <objbase.h>

#include "media/audio/sound.h"
#include "media/audio/sound_loading.h"
#include "media/audio/sound_system.h"
#include "media/audio/win/outputs.h"
#include "media/base/clock.h"
#include "support/harness/win/host.h"
#include "support/log_capture/log_capture.h"
#include "support/sound_files/sound_files.h"

namespace varur {
namespace {

using namespace test;
using namespace std::chrono_literals;
using testing::HasSubstr;

constexpr int kRate = 44100;

class Output : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);
    SetDirectSoundFallback(GetParam() == "DirectSound");
    ASSERT_EQ(StartUpSoundSystem(), 0) << log_.Text();
    ASSERT_THAT(log_.Text(), HasSubstr(GetParam() + " の初期化は正常に終了しました\n"));
  }

  void TearDown() override {
    ShutDownSoundSystem();
    EXPECT_FALSE(IsSoundOutputOpen());
    CoUninitialize();
  }

  static Recording Listen() { return RecordSound(1500ms, RunSoundBackgroundWork); }

  LogCapture log_;
};

TEST_P(Output, PlaysAtTheRightPitchAndLevelOnTheRightSide) {
  const int effect = LoadSoundMemImage({}, MakeWaveFile(Tone(440, kRate, kRate), kRate), 2);
  SetSoundHandlePan(-kFullPan, effect);
  PlaySoundHandle(effect, PlayType::kLoop);

  const int music = LoadSoundMemImage({}, EncodeVorbis(Tone(1000, kRate, kRate), kRate, 1, {"LOOPSTART=4410"}));
  SetSoundHandlePan(kFullPan, music);
  SetSoundHandleVolumeDb(10000 - 600, music);
  SetSoundHandleFrequency(kRate * 3 / 2, music);
  PlaySoundHandle(music, PlayType::kLoop);

  const Recording heard = Listen();
  EXPECT_NEAR(MeasurePitch(heard.left, kRecordingRate), 440, 2);
  EXPECT_NEAR(MeasureAmplitude(heard.left), 10000, 300);
  EXPECT_NEAR(MeasurePitch(heard.right, kRecordingRate), 1500, 5);
  EXPECT_NEAR(MeasureAmplitude(heard.right), 5012, 300);

  SuspendResumeSounds(true);
  EXPECT_TRUE(WaitUntil([] { return MeasureAmplitude(RecordSound(200ms).left) < 10; }));
  SuspendResumeSounds(false);
  EXPECT_NEAR(MeasurePitch(Listen().right, kRecordingRate), 1500, 5);
}

TEST_P(Output, SoundsEndByThemselvesInTheirOwnTime) {
  for (const auto mode : {SoundDataMode::kDecoded, SoundDataMode::kImageStream}) {
    const int sound = LoadSoundMemImage({.dataMode = mode}, MakeWaveFile(Tone(440, 2 * kRate, kRate), kRate));
    ASSERT_EQ(SetSoundHandlePlayPositionTime(500, sound), 0);
    const std::uint64_t start = GetTickMicroseconds();
    PlaySoundHandle(sound, PlayType::kOnce, false);
    EXPECT_GE(GetSoundHandlePlayTime(sound), 500);
    EXPECT_TRUE(WaitUntil([&] {
      RunSoundBackgroundWork();
      return IsSoundHandlePlaying(sound) == 0;
    }));
    EXPECT_GT(GetTickMicroseconds() - start, 1'300'000u);
  }
}

TEST_P(Output, Plays32BitIntegers) {
  std::vector<std::int32_t> samples;
  for (const std::int16_t sample : Tone(440, kRate, kRate)) samples.push_back(sample * 65536);
  const int sound = LoadSoundMemImage(
      {}, WaveFileOf({FormatChunk(1, 1, kRate, 32), RiffChunk("data", std::as_bytes(std::span(samples)))}));
  ASSERT_GE(sound, 0) << log_.Text();
  PlaySoundHandle(sound, PlayType::kLoop);
  const Recording heard = Listen();
  EXPECT_NEAR(MeasurePitch(heard.left, kRecordingRate), 440, 2);
  EXPECT_NEAR(MeasureAmplitude(heard.left), 10000, 300);
}

INSTANTIATE_TEST_SUITE_P(, Output, testing::Values("WASAPI", "DirectSound"),
                         [](const auto& instance) { return instance.param; });

}  // namespace
}  // namespace varur
