/*
 * Tests the sound handle functions from loading to deleting, by pulling the output and looking at
 * what comes. Most sounds count upwards, so a value heard tells which frame it was, and a sum
 * tells which frames sounded together. Time passes for the mixer only as frames are pulled, so the
 * order of calls and pulls in a test is exact, except where a thread does the pulling. The first
 * group starts the sound system alone, and the second runs it inside the whole library.
 */
#include <atomic>
#include <thread>

#include "media/audio/soft_sound.h"
#include "media/audio/sound_state.h"
#include "media/base/async_load.h"
#include "media/library/connections.h"
#include "playing.h"
#include "support/harness/files.h"
#include "support/running_library/running_library.h"

namespace varur {
namespace {

using namespace test;
using testing::Each;
using testing::HasSubstr;

using Sound = Playing;

TEST_F(Sound, SoundsAsOftenAtOnceAsItHasBuffers) {
  const int sound = Decoded(Count(1, 101), 2);
  PlaySoundHandle(sound, PlayType::kOnce);
  EXPECT_TRUE(Hears({1, 2}));
  PlaySoundHandle(sound, PlayType::kOnce);
  // Two buffers sound at once: the first has reached 3 while the second begins at 1.
  EXPECT_TRUE(Hears({3 + 1, 4 + 2}));
  // Playing without going back to the start leaves both buffers where they are, so the sum is 5 +
  // 3.
  PlaySoundHandle(sound, PlayType::kOnce, false);
  EXPECT_TRUE(Hears({5 + 3}));
  // There is no third buffer, so the one that would have given 4 starts again at 1, beside the 6
  // of the other.
  PlaySoundHandle(sound, PlayType::kOnce);
  EXPECT_TRUE(Hears({6 + 1}));

  PullSound(100);
  EXPECT_EQ(IsSoundHandlePlaying(sound), 0);
}

TEST_F(Sound, StopsResumesSeeksAndLoopsAlikeDecodedAndStreamed) {
  // 20000 frames at 8000 a second are 2500 ms. The decoded sound has three buffers, so going on
  // after a stop has to find the one that was playing.
  for (const int sound : {Decoded(Count(0, 20000), 3), Streamed(Count(0, 20000))}) {
    EXPECT_EQ(GetSoundHandleTotalTime(sound), 2500);
    PlaySoundHandle(sound, PlayType::kOnce);
    EXPECT_TRUE(Hears(Count(0, 12000)));
    StopSoundHandle(sound);
    EXPECT_TRUE(Hears(Samples(100)));
    EXPECT_EQ(GetSoundHandlePlayTime(sound), 1500);
    // Goes on from frame 12000, where it was stopped, then runs over the end into the start.
    PlaySoundHandle(sound, PlayType::kLoop, false);
    EXPECT_TRUE(Hears(Joined({Count(12000, 20000), Count(0, 50)})));
    // Positions are in bytes: 50 frames of two bytes are 100.
    EXPECT_EQ(GetSoundHandleCurrentPosition(sound), 100);

    // The sound has 40000 bytes, so these lie just outside either end. A refused seek must not
    // move it.
    for (const int bytes : {-2, 40002}) EXPECT_EQ(SetSoundHandleCurrentPosition(bytes, sound), -1);
    EXPECT_EQ(SetSoundHandlePlayPositionTime(-1, sound), -1);
    // 1000 ms is frame 8000.
    EXPECT_EQ(SetSoundHandlePlayPositionTime(1000, sound), 0);
    EXPECT_TRUE(Hears(Count(8000, 8100)));

    // Ends the loop without cutting it short: the rest up to the last frame is heard, then silence
    // for more than a second.
    StopSoundHandle(sound, StopMode::kAtEnd);
    EXPECT_TRUE(Hears(Joined({Count(8100, 20000), Samples(9000)})));
    EXPECT_EQ(IsSoundHandlePlaying(sound), 0);
    PlaySoundHandle(sound, PlayType::kOnce);
    EXPECT_TRUE(Hears(Count(0, 100)));
    DeleteSoundHandle(sound);
    // The sound was in the middle of playing, so deleting it must silence it at once.
    EXPECT_TRUE(Hears(Samples(100)));
    EXPECT_EQ(PlaySoundHandle(sound, PlayType::kOnce), -1);
  }
}

TEST_F(Sound, KeepsVolumePanAndFrequencyAcrossPlaysAndOneShotValuesForOne) {
  const int sound = Decoded(Tone(200, kRate, kRate), 2);
  SetSoundHandleVolume(128, sound);
  SetSoundHandlePan(-20000, sound);
  SetSoundHandleFrequency(kRate * 3 / 2, sound);
  // Volume 128 is a level of -1496, counted here from 10000 up. Eight channels answer, and the
  // ninth is refused.
  EXPECT_EQ(GetSoundHandleChannelVolume(7, sound), 10000 - 1496);
  EXPECT_EQ(GetSoundHandleChannelVolume(8, sound), -1);
  // -20000 was held at the limit.
  EXPECT_EQ(GetSoundHandlePan(sound), -10000);

  // For one play these replace all three kept values: full level, the right side alone, and with
  // frequency 0 the sound's own rate. The right channel is then the tone unchanged.
  SetNextPlayValues({.levels = {0}, .pan = 10000, .frequency = 0}, sound);
  PlaySoundHandle(sound, PlayType::kOnce);
  EXPECT_EQ(PullSound(kRate).right, Tone(200, kRate, kRate));

  // The kept values are back: 200 Hz at one and a half times the rate is 300, and -1496 turns an
  // amplitude of 10000 into 1786. The full left pan leaves the right side at zero.
  PlaySoundHandle(sound, PlayType::kOnce);
  const PulledSound heard = PullSound(kRate / 2);
  EXPECT_NEAR(MeasurePitch(heard.left, kRate), 300, 1);
  EXPECT_NEAR(MeasureAmplitude(heard.left), 1786, 10);
  EXPECT_THAT(heard.right, Each(0));

  // -1 goes back to the rate of the file.
  SetSoundHandleFrequency(-1, sound);
  EXPECT_EQ(GetSoundHandleFrequency(sound), kRate);
}

TEST_F(Sound, RefusesToBeControlledWhileTheDeviceIsLost) {
  const int decoded = Decoded(Count(0, 1000));
  const int streamed = Streamed(Count(0, 1000));
  Speakers().present = false;
  for (const int sound : {decoded, streamed}) {
    // Wide enough for the functions that return 64 bits as well as those that return an int.
    const std::int64_t answers[] = {
        PlaySoundHandle(sound, PlayType::kOnce),
        IsSoundHandlePlaying(sound),
        SetSoundHandleVolume(9, sound),
        SetSoundHandleVolumeDb(9, sound),
        GetSoundHandleChannelVolume(0, sound),
        SetSoundHandlePan(9, sound),
        GetSoundHandlePan(sound),
        SetSoundHandleFrequency(9, sound),
        GetSoundHandleFrequency(sound),
        SetSoundHandleCurrentPosition(2, sound),
        GetSoundHandleCurrentPosition(sound),
        SetSoundHandlePlayPositionTime(1, sound),
        GetSoundHandlePlayTime(sound),
        GetSoundHandleTotalSamples(sound),
        GetSoundHandleTotalTime(sound),
        SetSoundHandleLoopPointSample(9, sound),
        SetSoundHandleLoopPointTime(1, sound),
        SetSoundHandleLoopEndSample(9, sound),
        SetSoundHandleLoopEndTime(1, sound),
        SetSoundHandleLoopAreaSamples(1, 9, sound),
        SetSoundHandleLoopAreaTime(1, 9, sound),
    };
    EXPECT_THAT(answers, Each(-1)) << sound;
  }
  // Stopping is the one call where the two differ: a decoded sound accepts it without a device,
  // and a stream does not.
  EXPECT_EQ(StopSoundHandle(decoded), 0);
  EXPECT_EQ(StopSoundHandle(streamed), -1);

  Speakers().present = true;
  EXPECT_FALSE(IsStream(decoded));
  // None of the refused calls may have left a trace, so volume, pan, rate and position are still
  // those of a newly loaded sound.
  for (const int sound : {decoded, streamed}) {
    EXPECT_EQ(GetSoundHandleChannelVolume(0, sound), 10000);
    EXPECT_EQ(GetSoundHandlePan(sound), 0);
    EXPECT_EQ(GetSoundHandleFrequency(sound), kRate);
    EXPECT_EQ(GetSoundHandleCurrentPosition(sound), 0);
  }
}

TEST_F(Sound, Plays32BitIntegersByTheirUpperHalf) {
  // The lower half is dropped and not rounded: 0xFFFF gives 0, and -0x10000 gives -1.
  const std::vector<std::int32_t> samples = {0x12345678, -1, 0x7FFFFFFF, INT32_MIN, 0xFFFF, -0x10000};
  const int sound = LoadSoundMemImage(
      {}, WaveFileOf({FormatChunk(1, 1, kRate, 32), RiffChunk("data", std::as_bytes(std::span(samples)))}));
  PlaySoundHandle(sound, PlayType::kOnce);
  EXPECT_TRUE(Hears({0x1234, -1, 32767, -32768, 0, -1}));
}

TEST_F(Sound, ADuplicateOutlivesItsOriginalAndDeleteAllSparesKeptSounds) {
  const int original = Decoded(Count(1, 10));
  const int duplicate = DuplicateSoundHandle(original, 1);
  const int kept = LoadSoundMemImage({.keepOnDeleteAll = true}, MakeWaveFile(Count(1, 10), kRate));
  // A stream cannot be duplicated.
  EXPECT_EQ(DuplicateSoundHandle(Streamed(Count(1, 10)), 1), -1);
  DeleteSoundHandle(original);
  // The original is gone by now, so the duplicate must hold on to the samples itself.
  PlaySoundHandle(duplicate, PlayType::kOnce);
  EXPECT_TRUE(Hears({1, 2}));

  DeleteAllSoundHandles();
  // -1 means that the handle no longer exists, while the 0 below is a sound that exists and is not
  // playing.
  EXPECT_EQ(IsSoundHandlePlaying(duplicate), -1);
  EXPECT_EQ(IsSoundHandlePlaying(kept), 0);
}

TEST_F(Sound, ADuplicateStartsWithTheLevelsOfTheFirstBuffer) {
  const int original = Decoded(Count(1, 10), 2);
  SetSoundHandlePan(-300, original);
  // These hold for the one play that follows. The duplicate is made while they are in force, but
  // must take over the pan of -300 and the normal rate.
  SetNextPlayValues({.pan = 5000, .frequency = 4000}, original);
  PlaySoundHandle(original, PlayType::kOnce);
  const int duplicate = DuplicateSoundHandle(original, 1);
  EXPECT_EQ(GetSoundHandlePan(duplicate), -300);
  EXPECT_EQ(GetSoundHandleFrequency(duplicate), kRate);
}

// Whole seconds count: 1809 frames at 10 a second are 180.9 and stay decoded, while 1810 are 181.
// The low rate keeps such long sounds small.
TEST_F(Sound, BecomesAStreamAfterThreeMinutes) {
  EXPECT_FALSE(IsStream(LoadSoundMemImage({}, MakeWaveFile(Samples(1809), 10))));
  EXPECT_TRUE(IsStream(LoadSoundMemImage({}, MakeWaveFile(Samples(1810), 10))));
}

TEST_F(Sound, TakesItsLoopAreaFromTheSettingsThenTheTextFileThenTheTags) {
  const ScratchFolder folder;
  const Samples samples = Count(0, 1000);
  // Both files carry the same tag, a loop from 100 to 200, so a different loop in text.wav must
  // come from somewhere else.
  const FileBytes tagged = WaveFileOf(
      {FormatChunk(1, 1, kRate, 16), RiffChunk("data", std::as_bytes(std::span(samples))), SampleLoopChunk(100, 200)});
  WriteBytes("tags.wav", tagged);
  WriteBytes("text.wav", tagged);
  // Belongs to text.wav by its name. The second number is a length, so the loop runs from 300 to
  // 400.
  WriteText("text_loop.txt", "LOOPSTART=300\nLOOPLENGTH=100");
  // The first fill holds the whole sound before its loop is set, and a loop end at the very end is refused, so a sound
  // that is played once is heard once.
  WriteBytes("to_end.wav",
             WaveFileOf({FormatChunk(1, 1, kRate, 16), RiffChunk("data", std::as_bytes(std::span(samples))),
                         SampleLoopChunk(300, 1000)}));

  // Each row tells what is heard. Even a sound played once repeats its loop area. Milliseconds win
  // over samples: 10 and 90 at 8 frames each are 80 and 720. Ignoring the tags also ignores the
  // text file, so the sound ends in silence.
  const std::tuple<SoundLoadSettings, const char16_t*, Samples> cases[] = {
      {{}, u"tags.wav", Joined({Count(0, 200), Count(100, 200), Count(100, 200)})},
      {{.dataMode = SoundDataMode::kFileStream}, u"tags.wav", Joined({Count(0, 200), Count(100, 200)})},
      {{}, u"text.wav", Joined({Count(0, 400), Count(300, 400)})},
      {{.loopSamples = {500, 600}}, u"text.wav", Joined({Count(0, 600), Count(500, 600)})},
      {{.loopMilliseconds = {10, 90}, .loopSamples = {5, 60}}, u"text.wav", Joined({Count(0, 720), Count(80, 720)})},
      {{.ignoreLoopTags = true}, u"text.wav", Joined({samples, Samples(100)})},
      {{}, u"to_end.wav", Joined({samples, Samples(100)})},
  };
  for (const auto& [settings, path, expected] : cases) {
    const int sound = LoadSoundFile(settings, path);
    PlaySoundHandle(sound, PlayType::kOnce);
    EXPECT_TRUE(Hears(expected));
    DeleteSoundHandle(sound);
  }
}

TEST_F(Sound, AFailedLoadSaysWhyAndLeavesNoHandle) {
  const ScratchFolder folder;
  WriteText("text.ogg", "This is no sound.");
  EXPECT_EQ(LoadSoundFile({}, u"missing.wav"), -1);
  EXPECT_THAT(log_.Text(), HasSubstr("File Open Error : missing.wav\nSound File Load Error : missing.wav\n"));
  EXPECT_EQ(LoadStreamingSoundFile("text.ogg"), -1);
  EXPECT_THAT(log_.Text(), HasSubstr("Sound File Setup Error : text.ogg\n"));
  // Eleven buffers are too many, and below 4 is no data mode.
  EXPECT_EQ(Decoded(Count(0, 10), 11), -1);
  EXPECT_EQ(SetSoundLoadDataMode(SoundDataMode{4}), -1);
  // The failed loads may already have taken a handle, and must have given it back.
  EXPECT_EQ(SoundSystem()->sounds.Count(), 0);
}

TEST_F(Sound, LoadsWithAnotherPitchOrLength) {
  const FileBytes file = MakeWaveFile(Tone(200, kRate, kRate), kRate);
  // Pitch and length are independent: a pitch of 5 makes 200 Hz into 1000 in the same 8000 frames,
  // and a length of 1.5 makes 12000 frames that still sound at 200 Hz.
  const struct {
    std::optional<float> pitch, length;
    int hertz, frames;
  } cases[] = {{5, {}, 1000, 8000}, {0.75f, {}, 150, 8000}, {{}, 1.5f, 200, 12000}, {1, 1, 200, 8000}};
  for (const auto& [pitch, length, hertz, frames] : cases) {
    const int sound = LoadSoundMemImage({.pitchRate = pitch, .timeStretchRate = length}, file);
    EXPECT_EQ(GetSoundHandleTotalSamples(sound), frames);
    PlaySoundHandle(sound, PlayType::kOnce);
    const Samples heard = PullSound(frames).left;
    EXPECT_NEAR(MeasurePitch(heard, kRate), hertz, 3);
    EXPECT_NEAR(MeasureAmplitude(heard), 10000, 800);
  }
  // A negative length is refused, and the log names the step that failed.
  EXPECT_EQ(LoadSoundMemImage({.timeStretchRate = -1}, file), -1);
  EXPECT_THAT(log_.Text(), HasSubstr("LoadSoundFromFileImage Error 4"));
}

TEST_F(Sound, SoftSoundHandlesTellWavesFromPlayers) {
  const int loaded = LoadSoftSoundImage({}, MakeWaveFile(Count(0, 100), kRate));
  const int copy = MakeSoftSoundLike(loaded, 100);
  const int player = MakeSoftSoundPlayer({1, kRate});
  EXPECT_EQ(CopySoftSoundData(loaded, copy), 0);
  // Sample 99 lies at bytes 198 and 199 with its low byte first, so this byte is its whole value.
  EXPECT_EQ(GetSoftSoundData(copy)[198], std::byte{99});
  EXPECT_EQ(ResampleSoftSound(loaded, copy), -1);
  // A player has a handle too, but is no wave to copy into. Deleting it with the function for
  // waves is refused below in the same way.
  EXPECT_EQ(CopySoftSoundData(loaded, player), -1);
  // Samples of the same width but another kind are not copied as bytes.
  const int wide = MakeSoftSound({1, kRate, 32}, 100);
  EXPECT_EQ(CopySoftSoundData(wide, MakeSoftSound({1, kRate, 32, SampleKind::kFloat}, 100)), -1);
  EXPECT_EQ(CopySoftSoundData(wide, MakeSoftSoundLike(wide, 100)), 0);
  EXPECT_EQ(DeleteSoftSoundHandle(player), -1);
  EXPECT_EQ(DeleteSoftSoundHandle(copy), 0);
  // The handle was deleted just above, so it no longer answers.
  EXPECT_EQ(GetSoftSoundSampleCount(copy), -1);
}

TEST_F(Sound, APlayerPlaysWhatItIsGivenAndThenSilence) {
  const int player = MakeSoftSoundPlayer({1, kRate});
  const Samples samples = Count(1, 10001);
  AddSoftSoundPlayerData(player, std::as_bytes(std::span(samples)));
  StartSoftSoundPlayer(player);
  // One short of the 10000 samples given, so the player must still say that it has data.
  EXPECT_TRUE(Hears(Count(1, 10000)));
  EXPECT_EQ(HasSoftSoundPlayerDataEnded(player), 0);
  // The last sample, then silence for more than a second, after which the data counts as ended.
  EXPECT_TRUE(Hears(Joined({{10000}, Samples(9000)})));
  EXPECT_EQ(HasSoftSoundPlayerDataEnded(player), 1);
}

TEST_F(Sound, ABeepRepeatsItsTableAndStopsAMomentAfterItIsAsked) {
  Beep beep = Beep::Create(*SoundSystem()->output).value();
  // At the rate of the speakers, so the table comes out sample by sample.
  beep.Target().SetFrequency(kRate);
  beep.Start(Count(1, 1001));
  for (int lap = 0; lap < 30; ++lap) {
    // Every lap must begin again at 1, with no sample lost or doubled at the seam. Fatal, as one
    // slip would make all later laps fail too.
    ASSERT_TRUE(Hears(Count(1, 1001)));
    beep.Watch(0);
  }
  beep.RequestStop(100);
  // The beep plays on for 15 after the request and stops when more than that has passed.
  beep.Watch(115);
  EXPECT_TRUE(beep.Target().IsPlaying());
  beep.Watch(116);
  EXPECT_FALSE(beep.Target().IsPlaying());
}

// Mostly for ThreadSanitizer.
TEST_F(Sound, CanBeControlledAndDeletedWhileTheMixerRuns) {
  std::atomic<int> pulls = 0;
  // Declared before the other thread, so it is joined after it. The loops below wait for the pull
  // count to rise and would never end if the pulling stopped first.
  const std::jthread speakers([&](std::stop_token stop) {
    for (; !stop.stop_requested(); ++pulls) PullSound(80);
  });
  const auto churn = [&] {
    // Runs on until the mixer has been pulled 100 times, so the two really overlap even if the
    // rounds go by quickly.
    for (int round = 0; round < 100 || pulls < 100; ++round) {
      // Decoded sounds and streams take turns. The divisors 3, 5 and 7 below share no factor, so
      // the stops and loop points meet in changing combinations.
      const int sound = round % 2 ? Decoded(Count(0, 2000), 2) : Streamed(Count(0, 2000));
      EXPECT_EQ(PlaySoundHandle(sound, PlayType::kLoop), 0);
      SetSoundHandleVolume(round, sound);
      SetSoundHandleFrequency(7000 + round, sound);
      SetSoundHandlePan(round, sound);
      if (round % 3 == 0) StopSoundHandle(sound, StopMode::kAtEnd);
      if (round % 5 == 0) SetSoundHandleLoopPointSample(100, sound);
      if (round % 7 == 0) StopSoundHandle(sound);
      SetSoundHandlePlayPositionTime(100, sound);
      EXPECT_EQ(DeleteSoundHandle(sound), 0);
    }
  };
  // Two threads do the same work at once, so the handle functions also run against each other and
  // not just against the mixer.
  const std::jthread other(churn);
  churn();
}

TEST(SoundInTheLibrary, StandsStillWhileTheWindowIsInactive) {
  const RunningLibrary library({64, 64}, [] { SetRunWhileInactive(false); });
  const FileBytes file = MakeWaveFile(Count(1, 30000), 48000);
  const int decoded = LoadSoundMemImage({}, file);
  const int streamed = LoadSoundMemImage({.dataMode = SoundDataMode::kImageStream}, file);
  for (const int sound : {decoded, streamed}) PlaySoundHandle(sound, PlayType::kOnce);
  // Both sounds play the same samples, so the sums are 1 + 1 and 2 + 2.
  EXPECT_TRUE(Hears({2, 4}));

  GetModulesWindowListener().PauseMedia();
  // Twice as long as the sounds themselves, so one that ran on unheard would be over by now.
  EXPECT_TRUE(Hears(Samples(60000)));
  // A paused sound still counts as playing.
  EXPECT_EQ(IsSoundHandlePlaying(streamed), 1);
  GetModulesWindowListener().ResumeMedia();
  // Goes on with the third frame, as if nothing had been pulled in between.
  EXPECT_TRUE(Hears({6, 8}));
}

TEST(SoundInTheLibrary, LoadsInTheBackgroundWaitsForTheEndAndDeletesFinishedSounds) {
  const RunningLibrary library;
  const Samples samples = Count(1, 5000);
  EnableAsyncLoad(true);
  const int sound = CreateSoundHandleFromFileImage(EncodeVorbis(samples, 48000, 1, {"LOOPSTART=9"}), 1);
  // A hundred zero bytes are no sound, but a background load hands out its handle before it knows
  // that.
  const int broken = CreateSoundHandleFromFileImage(FileBytes(100), 1);
  const int plain = CreateSoundHandleFromFileImage(MakeWaveFile(samples, 48000), 1);
  EnableAsyncLoad(false);
  // Asking for the length waits for the load, and the failure shows here.
  EXPECT_EQ(GetSoundHandleTotalSamples(broken), -1);
  PlaySoundHandle(sound, PlayType::kLoop);
  // The sound loops, so it does not finish until its end is asked for further down.
  DeleteSoundHandleWhenFinished(sound);

  // Waiting for a sound to end blocks this thread, so another one has to pull the output
  // meanwhile.
  const std::jthread speakers([](std::stop_token stop) {
    while (!stop.stop_requested()) PullSound(480);
  });
  EXPECT_EQ(PlaySoundHandle(plain, PlayType::kWait), 0);
  // 4999 samples of two bytes: it stopped at its very end.
  EXPECT_EQ(GetSoundHandleCurrentPosition(plain), 2 * 4999);
  EXPECT_EQ(IsSoundHandlePlaying(sound), 1);
  StopSoundHandle(sound, StopMode::kAtEnd);
  // The loop runs out, and the library then deletes the sound as it is pumped.
  EXPECT_TRUE(PumpUntil([&] { return IsSoundHandlePlaying(sound) == -1; }));
}

TEST(SoundInTheLibrary, DeletesAFinishedSoundOnlyWhileThereIsADevice) {
  const RunningLibrary library;
  const int sound = CreateSoundHandleFromFileImage(MakeWaveFile(Count(1, 100), 48000), 1);
  PlaySoundHandle(sound, PlayType::kOnce);
  DeleteSoundHandleWhenFinished(sound);
  // Without a device the question whether a sound is playing is answered with -1, as for a deleted
  // one. The number of handles tells the two apart.
  const int sounds = SoundSystem()->sounds.Count();
  Speakers().present = false;
  int passes = 0;
  // Gives the library a few passes in which it could wrongly delete the sound.
  PumpUntil([&] { return ++passes > 3; });
  EXPECT_EQ(SoundSystem()->sounds.Count(), sounds);

  Speakers().present = true;
  // The condition pulls the sound to its end itself, as no thread does so here.
  EXPECT_TRUE(PumpUntil([&] {
    PullSound(100);
    return IsSoundHandlePlaying(sound) == -1;
  }));
}

TEST(SoundInTheLibrary, RunsWithoutADevice) {
  const RunningLibrary library({64, 64}, [] { Speakers().present = false; });
  // The device is back, but an output that failed to open stays closed until the system is started
  // again.
  Speakers() = {};
  EXPECT_FALSE(IsSoundOutputOpen());
  EXPECT_EQ(LoadSoundMemImage({}, MakeWaveFile(Samples(9), 48000)), -1);
  EXPECT_EQ(StartUpSoundSystem(), 0);
  // A second start is refused while the system is running.
  EXPECT_EQ(StartUpSoundSystem(), -1);
}

TEST(SoundInTheLibrary, LogsItsEndEvenWhenItNeverStarted) {
  const LogCapture log;
  // There is no fixture here, so nothing in this test has started the system, and ending it still
  // succeeds.
  EXPECT_EQ(ShutDownSoundSystem(), 0);
  EXPECT_EQ(log.Text(), "サウンド関連の終了処理... 完了\n");
}

}  // namespace
}  // namespace varur
