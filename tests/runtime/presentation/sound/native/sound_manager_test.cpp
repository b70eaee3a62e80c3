// The sound manager, heard through the mixer.
#include "runtime/presentation/sound/sound_manager.h"

#include <gmock/gmock.h>

#include <cmath>

#include "media/base/bytes.h"
#include "media/base/handle_table.h"
#include "runtime/presentation/screen/screen_state.h"
#include "runtime/presentation/sound/midi_player.h"
#include "support/game_builder/game_builder.h"
#include "support/harness/files.h"
#include "support/native/audio/speakers.h"
#include "support/running_library/running_library.h"
#include "support/runtime_doubles/error_recorder.h"
#include "support/runtime_doubles/scoped_process_state.h"
#include "support/sound_files/sound_files.h"

namespace kest {
namespace {

using enum SoundKind;
using testing::HasSubstr;

constexpr int kRate = 48000;
constexpr int kAmplitude = 10000;

// Stands in for the MIDI player and writes the calls down as text, so that a test can compare
// their order as well as their values. The tempo is kept apart and does not appear in that text.
struct MidiRecorder : MidiPlayer {
  bool Available() const override { return available; }
  void AddToList(int id, std::span<const std::byte>) override { Note("add", id); }
  void Play(int id, int, int keyShift) override { Note("play", id), Note("key", keyShift); }
  void Stop() override { calls += "stop "; }
  void Pause() override { calls += "pause "; }
  void Restart() override { calls += "restart "; }
  void SetVolume(int volume) override { Note("volume", volume); }
  void SetTempo(int percent) override { tempo = percent; }

  void Note(const char* what, int value) { calls += what + ("=" + std::to_string(value)) + " "; }
  // Hands the notes over and empties them, so the next comparison sees just the calls made since.
  std::string Take() { return std::exchange(calls, {}); }

  std::string calls;
  int tempo = 0;
  bool available = true;
};

class Sounds : public testing::Test {
 protected:
  // The order must follow the rows that the constructor adds, since these values are used as row
  // numbers in all three sound tables.
  enum MusicRow { kLow, kHighAndFast, kTune, kAbsent };

  Sounds() {
    test::GameBuilder game;
    for (const auto& [name, hertz] : {std::pair("low.wav", 500), {"high.wav", 1000}})
      game.otherFiles[name] = test::MakeWaveFile(test::Tone(hertz, kRate / 2, kRate, kAmplitude), kRate);
    // One byte is enough, because the recorder does not look at the data.
    game.otherFiles["tune.mid"] = {std::byte{'M'}};
    for (const int type : {system_type::kMusic, system_type::kBackgroundSounds, system_type::kSoundEffects}) {
      auto& table = game.system[type];
      // The numbers after the file name are volume, tempo and position. A 0 for volume or tempo
      // plays the file as it is, so low.wav is heard at 100 percent and 500 Hz.
      for (std::vector<DatabaseCell> cells : std::initializer_list<std::vector<DatabaseCell>>{
               {"low.wav", 0, 0, 0}, {"high.wav", 100, 150, 0}, {"tune.mid", 100, 100, 30}, {"absent.ogg", 0, 0, 0}}) {
        // Fills up the columns that the tests do not care about, so that the row has a cell for
        // each item.
        cells.resize(table.type.items.size());
        table.AddRow(cells);
      }
    }
    game.WriteTo("Data");
    EXPECT_TRUE(LoadDatabases(data.databases));
    // Made last, since it works on the databases that were just read from the written files.
    sound.emplace(SoundContext{data.basic, data.databases.system, screen, midi});
  }

  // What the library's volume curve makes of a percentage.
  static double Level(int percent) { return kAmplitude * std::pow(std::trunc(percent * 2.5) / 255, 2.5); }
  // Counts the sound handles of the whole library, including originals kept for making further
  // instances.
  static int LoadedCount() { return varur::HandleTableBase::Of(varur::HandleType::kSound)->Count(); }

  // Updates, and then listens for a twentieth of a second.
  test::Samples After(int updates) {
    while (updates-- > 0) sound->Update();
    return test::PullSound(kRate / 20).left;
  }
  // Measuring also uses up a twentieth of a second of sound. With 0 updates it listens on without
  // moving any fade.
  double AmplitudeAfter(int updates) { return test::MeasureAmplitude(After(updates)); }
  double PitchAfter(int updates) { return test::MeasurePitch(After(updates), kRate); }

  test::ScratchFolder folder;
  test::ScopedProcessState process;
  test::ErrorRecorder errors;
  test::RunningLibrary library;
  GameData data;
  ScreenState screen;
  MidiRecorder midi;
  std::optional<SoundManager> sound;
};

TEST_F(Sounds, MusicFadesInAndOutAndIsThenUnloaded) {
  sound->PlayByIndex(kMusic, kLow, {.frames = 3});
  // A fade of 3 frames takes four steps of 100 / (3 + 1) = 25 percent, and the first update still
  // plays at 0.
  for (const int percent : {0, 25, 50, 75, 100, 100}) EXPECT_NEAR(AmplitudeAfter(1), Level(percent), 60) << percent;
  sound->PlayByIndex(kMusic, kStopSoundRow, {.frames = 1});
  // One frame makes two steps, and the sound is unloaded once it has reached 0.
  for (const int percent : {100, 50, 0}) EXPECT_NEAR(AmplitudeAfter(1), Level(percent), 60) << percent;
  EXPECT_EQ(LoadedCount(), 0);
  EXPECT_EQ(errors.Text(), "");
}

TEST_F(Sounds, AChangeLeavesOnlyTheNewSoundAtItsTempo) {
  for (const SoundKind kind : {kMusic, kBackground}) {
    sound->PlayByIndex(kind, kLow);
    // The text holds the file, the volume and the tempo on lines of their own. Its long fade is
    // cut off after five updates by the next request, so three sounds overlap in the change.
    sound->PlayByFileName(kind, {"low.wav\r\n100\r\n50"}, {.frames = 50});
    After(5);
    sound->PlayByIndex(kind, kHighAndFast, {.frames = 4});
    // The row plays the 1000 Hz file at a tempo of 150 percent, so the pitch is 1500 Hz.
    EXPECT_NEAR(PitchAfter(6), 1500, 5);
    EXPECT_EQ(LoadedCount(), 1);
    sound->ReleaseAll();
    EXPECT_EQ(LoadedCount(), 0);
  }
}

// The screen state, which a save keeps, gets the adjusted volume after the master volume: 80 % of 50 % is 40 %.
TEST_F(Sounds, AFileAskedForAgainIsOnlyAdjustedAndComesBackAfterALoad) {
  screen.bgm.masterVolumePercent = 50;
  sound->PlayByFileName(kMusic, {"low.wav", 100, 100});
  // The request by name has been given a row; asking for the same file again must not take
  // another.
  const int row = screen.bgm.row;
  sound->PlayByFileName(kMusic, {"low.wav\n80\n120"});
  EXPECT_EQ(screen.bgm.row, row);
  EXPECT_EQ(std::pair(screen.bgm.volume, screen.bgm.tempo), std::pair(40, 120));
  EXPECT_NEAR(AmplitudeAfter(2), Level(40), 60);

  sound->Reset();
  // Puts the state as a load leaves it: the row says that the file name decides.
  screen.bgm.row = SoundChannelState::kByFileName;
  sound->ResumeSavedSounds();
  // The kept volume of 40 is taken with the master volume of 50 percent, which gives 20. At a
  // master volume of 100 it is heard as 40.
  EXPECT_NEAR(AmplitudeAfter(22), Level(20), 60);
  // The tempo of 120 percent came back too: 500 Hz x 1.2 = 600 Hz.
  EXPECT_NEAR(PitchAfter(0), 600, 5);

  sound->Music().SetMasterVolume(100);
  EXPECT_NEAR(AmplitudeAfter(1), Level(40), 60);
}

// A tempo of 0 is kept, and plays the file at its own rate.
TEST_F(Sounds, AnAdjustmentToATempoOfZeroKeepsIt) {
  for (const SoundKind kind : {kMusic, kBackground}) {
    sound->PlayByFileName(kind, {"high.wav", 100, 150});
    sound->PlayByFileName(kind, {"high.wav\n100\n0"});
    const SoundChannelState& state = kind == kMusic ? screen.bgm : screen.bgs;
    EXPECT_EQ(state.tempo, 0);
    EXPECT_EQ((kind == kMusic ? sound->Music() : sound->Background()).Tempo(), 0);
    EXPECT_NEAR(PitchAfter(2), 1000, 5);
    sound->ReleaseAll();
  }
}

TEST_F(Sounds, AnEffectWaitsOutItsDelayAndIsStoppedWithItsGroup) {
  // For an effect the frames are a delay and not a fade: three silent updates, then full volume at
  // the fourth.
  sound->PlayByIndex(kEffect, kLow, {.frames = 3, .group = EffectGroup::kSeparate});
  EXPECT_EQ(AmplitudeAfter(3), 0);
  EXPECT_NEAR(AmplitudeAfter(1), Level(100), 60);
  // Stopping the shared group must leave the separate effect playing. The stop after it has a
  // delay of 2, so the sound is still there after two updates and gone after the third.
  sound->PlayByIndex(kEffect, kStopSoundRow, {.group = EffectGroup::kShared});
  sound->PlayByIndex(kEffect, kStopSoundRow, {.frames = 2, .group = EffectGroup::kSeparate});
  EXPECT_GT(AmplitudeAfter(2), 0);
  EXPECT_EQ(AmplitudeAfter(1), 0);
}

TEST_F(Sounds, FinishedEffectsLeaveNoHandleBehind) {
  for (int i = 0; i < 15; ++i) {
    sound->PlayEffectIfNamed(kLow);
    sound->PlayByFileName(kEffect, {"high.wav"}, {.group = EffectGroup::kShared});
    After(1);
  }
  // A full second outlasts the half-second files, so the effects have finished and the next update
  // can clear them away.
  test::PullSound(kRate);
  After(1);
  EXPECT_EQ(LoadedCount(), 1);  // The original that the separate instances were made from.
  sound->ReleaseIdle();
  EXPECT_EQ(LoadedCount(), 0);
}

TEST_F(Sounds, MidiMusicGoesToThePlayerAndPausesAtVolumeZero) {
  sound->PlayByIndex(kMusic, kTune);
  After(2);
  // The volume goes out before Play, at a much lower value than the -12 reached later, so the tune
  // does not start loud.
  EXPECT_EQ(midi.Take(), "add=3 volume=-127 play=3 key=24 volume=-125 volume=-12 ");

  // At volume 0 the tune is paused instead of being played silently, and is taken up again before
  // its new volume is set.
  sound->Music().SetMasterVolume(0);
  After(1);
  // The data version decides the volume scale: full volume was -12 above and is -6 here.
  data.basic.dataVersion = 210;
  sound->Music().SetMasterVolume(100);
  After(1);
  EXPECT_EQ(midi.Take(), "pause restart volume=-6 ");

  sound->PlayByIndex(kMusic, kLow);
  After(2);
  // The tune is turned down step by step before it is stopped.
  EXPECT_EQ(midi.Take(), "volume=-6 volume=-69 stop ");
}

// The music that plays goes on, at the tune's own volume as the row gives it, without the master volume: 100, not 50.
TEST_F(Sounds, MidiMusicWithoutTheLibraryIsARowThatFailedToLoad) {
  midi.available = false;
  screen.bgm.masterVolumePercent = 50;
  sound->PlayByIndex(kMusic, kLow);
  EXPECT_NEAR(AmplitudeAfter(2), Level(50), 60);
  sound->PlayByIndex(kMusic, kTune);
  EXPECT_EQ(AmplitudeAfter(1), 0);
  EXPECT_NEAR(AmplitudeAfter(1), Level(100), 60);
  // The state takes the row and position that were asked for, although the earlier file is the one
  // heard.
  EXPECT_EQ(std::pair(screen.bgm.row, screen.bgm.position), std::pair(int{kTune}, 30));
  EXPECT_THAT(midi.calls, Not(HasSubstr("play")));
  EXPECT_EQ(errors.Text(), "");
}

TEST_F(Sounds, MidiMusicAskedForAgainWithoutATempoDoesNotStandStill) {
  sound->PlayByFileName(kMusic, {"tune.mid", 100, 150});
  // No tempo is given here, and the player must get 100, neither 0 nor the earlier 150.
  sound->PlayByFileName(kMusic, {"tune.mid", 100});
  EXPECT_EQ(midi.tempo, 100);
}

TEST_F(Sounds, BadRequestsAreReportedOrIgnoredButPlayNothing) {
  sound->PlayByIndex(kMusic, kAbsent);
  sound->PlayByIndex(kBackground, kTune);
  sound->PlayByFileName(kEffect, {"../low.wav"});
  sound->PlayByFileName(kMusic, {"absent.mid"});
  // A file that is missing is reported once, and not looked for again until the names are forgotten.
  for (int i = 0; i < 2; ++i) sound->PlayByFileName(kEffect, {"absent.wav"});
  // One window each for the missing row file, MIDI as background sound, the path out of the
  // folder, the missing MIDI file and the missing effect; asking twice adds none.
  ASSERT_EQ(errors.windows.size(), 5) << errors.Text();
  EXPECT_THAT(errors.windows[0].extra, HasSubstr("absent.ogg"));
  EXPECT_THAT(errors.windows[4].extra, HasSubstr("absent.wav"));
  sound->Reset();
  sound->PlayByFileName(kEffect, {"absent.wav"});
  ASSERT_EQ(errors.windows.size(), 6) << errors.Text();

  // The row also serves as the number of frames, so negative and huge values are tried for both.
  for (const SoundKind kind : {kMusic, kBackground, kEffect})
    for (const int row : {-7, 5000, INT_MAX}) sound->PlayByIndex(kind, row, {.frames = row});
  // A game may have cut the spare rows away; the next one is made again, also for a name that cannot be used.
  for (const char* name : {"", "\nx", "a\r\nx"}) {
    data.databases.system.SetRowCount(system_type::kSoundEffects, 4);
    sound->PlayByFileName(kEffect, {name});
    EXPECT_GE(data.databases.system.GetRowCount(system_type::kSoundEffects), 5) << name;
  }
  // With this setting the row is still noted in the state, but nothing is heard.
  PlayerSettings().seAndBgm = 1;
  sound->PlayByIndex(kMusic, kLow);
  EXPECT_EQ(screen.bgm.row, kLow);
  EXPECT_EQ(AmplitudeAfter(3), 0);
  EXPECT_THAT(midi.calls, Not(HasSubstr("play")));
}

TEST(LoopTags, MustBeginWithinTheFirstThousandBytes) {
  const auto read = [](const std::string& file) {
    const LoopTags tags = ReadLoopTags(varur::AsBytes(file));
    return std::pair(tags.start, tags.end);
  };
  // The later start replaces the earlier one and its number ends at the x; the length is added to
  // it, 40 + 2 = 42. A start without digits counts as 0.
  EXPECT_EQ(read("LOOPSTART=1 LOOPSTART=40xLOOPLENGTH=2"), std::pair(40, 42));
  EXPECT_EQ(read("LOOPSTART=LOOPLENGTH=7"), std::pair(0, 7));
  // The tag begins at offset 999, the last one allowed, though its text runs on past it. One byte
  // later it is not found.
  EXPECT_EQ(read(std::string(999, ' ') + "LOOPSTART=12"), std::pair(12, 0));
  EXPECT_EQ(read(std::string(1000, ' ') + "LOOPSTART=12"), std::pair(0, 0));
}

}  // namespace
}  // namespace kest
