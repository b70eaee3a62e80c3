/*
 * Checks streamed sounds by the exact samples that come out: loops at set points, several sources
 * in a row, and handles that share one buffer. A test starts a handle, then tells Hears which
 * samples must come next. Successive calls go on along one timeline, so a setting changed between
 * two of them lands at a known frame, and moving a call changes what later ones must expect.
 * Sources made with Count rise by one per frame, so a heard value names its source frame. Decoding
 * runs ahead of playing, so part of what follows a change was settled before it.
 */
#include "../decoding.h"
#include "playing.h"
#include "support/harness/files.h"

namespace varur {
namespace {

using namespace test;
using testing::HasSubstr;

using StreamedSound = Playing;

TEST_F(StreamedSound, LoopsWithoutASeamHoweverShortTheLoop) {
  const ScratchFolder folder;
  WriteBytes("music.WAV", MakeWaveFile(Count(0, 30000), kRate));
  // The lengths run from far below the ring's 6000 frames to nearly three times that, so a turn
  // back can fall several times into one refill or be missing from many.
  for (const int length : {20, 333, 4000, 17001}) {
    for (const int sound : {LoadStreamingSoundFile("music.WAV"), Streamed(Count(0, 30000))}) {
      ASSERT_EQ(SetSoundHandleLoopAreaSamples(1000, 1000 + length, sound), 0);
      // The loop area is obeyed under kOnce too: the sound goes round for the whole 15 seconds
      // checked below.
      PlaySoundHandle(sound, PlayType::kOnce);
      ASSERT_TRUE(Hears(Count(0, 1000)));
      for (int heard = 0; heard < 15 * kRate; heard += length) ASSERT_TRUE(Hears(Count(1000, 1000 + length))) << length;
      PullSound(5);
      // Whole turns were heard, so five more frames lead to frame 1005. The position counts bytes,
      // two for each 16-bit mono frame, hence 2010.
      EXPECT_EQ(GetSoundHandleCurrentPosition(sound), 2 * 1005);
      DeleteSoundHandle(sound);
    }
  }
}

TEST_F(StreamedSound, LoopsVorbisAtItsTags) {
  const FileBytes file = EncodeVorbis(Tone(440, 20000, kRate), kRate, 1, {"LOOPSTART=3001", "LOOPLENGTH=9001"});
  // Vorbis is lossy, so the reference is the decoded file and not the tone that went into it.
  const Samples whole = AsSamples(OpenSound(file)->ConvertWholeSound()->data);
  // The tags give a start and a length: 3001 + 9001 = 12002, the first frame that is no longer in
  // the loop.
  const Samples loop(&whole[3001], &whole[12002]);
  PlaySoundHandle(LoadSoundMemImage({}, file), PlayType::kLoop);
  EXPECT_TRUE(Hears(Joined({Samples(&whole[0], &whole[3001]), loop, loop, loop})));
}

// The whole sound fits in the ring at once.
TEST_F(StreamedSound, GoesBackForALoopEndThatItsDecodingHasPassed) {
  const int sound = Streamed(Count(0, 1000));
  PlaySoundHandle(sound, PlayType::kOnce);
  EXPECT_TRUE(Hears(Count(0, 100)));
  // This loop point is given as a time. It comes to frame 400, where the turns expected below
  // begin.
  SetSoundHandleLoopPointTime(50, sound);
  EXPECT_TRUE(Hears(Count(100, 300)));
  // Frame 300 is being heard, but the decoding has run on to 1000. What it holds past 600 has to
  // be dropped and replaced by turns from 400, or frames 600 to 999 would still be heard.
  SetSoundHandleLoopEndSample(600, sound);
  EXPECT_TRUE(Hears(Joined({Count(300, 600), Count(400, 600), Count(400, 500)})));
  // The turn after this one is decoded already.
  SetSoundHandleLoopPointSample(kNoLoopMark, sound);
  EXPECT_TRUE(Hears(Joined({Count(500, 600), Count(400, 600)})));
  // Enough to run past the last decoded turn. A sound that has played out reports position 0
  // again.
  PullSound(3000);
  EXPECT_EQ(IsSoundHandlePlaying(sound), 0);
  EXPECT_EQ(GetSoundHandleCurrentPosition(sound), 0);
}

// The ring holds 6000 frames ahead, so the next turn back is decoded a while before it is heard.
TEST_F(StreamedSound, ChangesOfItsLoopTakeEffectAfterWhatIsDecodedAlready) {
  const int sound = Streamed(Count(0, 16000));
  SetSoundHandleLoopAreaSamples(2000, 6000, sound);
  PlaySoundHandle(sound, PlayType::kOnce);
  EXPECT_TRUE(Hears(Joined({Count(0, 6000), Count(2000, 3000)})));
  // 7000 frames are heard and about 13000 decoded, which is inside the turn that ends at 14000. So
  // one more full turn from 2000 comes before the first from 1000.
  SetSoundHandleLoopPointSample(1000, sound);
  EXPECT_TRUE(Hears(Joined({Count(3000, 6000), Count(2000, 6000), Count(1000, 3000)})));
  // At 16000 heard, the turn back at 19000 is decoded already and still happens at frame 6000. The
  // turn after it runs to the sound's own end at 16000, then goes back to the loop point, which is
  // still 1000.
  SetSoundHandleLoopEndSample(kNoLoopMark, sound);
  EXPECT_TRUE(Hears(Joined({Count(3000, 6000), Count(1000, 16000), Count(1000, 1100)})));
}

// One turn is decoded ahead of the one that plays, and only that one still comes after the loop point is cleared.
TEST_F(StreamedSound, ATurnDecodedAheadPlaysOnceAfterTheLoopPointIsCleared) {
  const int sound = Streamed(Count(0, 1000));
  SetSoundHandleLoopPointSample(400, sound);
  SetSoundHandleCurrentPosition(0, sound);  // The load has decoded it to its end already, without a loop.
  PlaySoundHandle(sound, PlayType::kOnce);
  EXPECT_TRUE(Hears(Joined({Count(0, 1000), Count(400, 1000), Count(400, 700)})));
  SetSoundHandleLoopPointSample(kNoLoopMark, sound);
  EXPECT_TRUE(Hears(Joined({Count(700, 1000), Count(400, 1000), Samples(1000)})));
  EXPECT_EQ(IsSoundHandlePlaying(sound), 0);
}

TEST_F(StreamedSound, CopesWithLoopsThatHoldNothing) {
  const int empty = Streamed({});
  PlaySoundHandle(empty, PlayType::kLoop);
  EXPECT_TRUE(Hears(Samples(100)));
  EXPECT_EQ(IsSoundHandlePlaying(empty), 0);

  // The end at 100 lies before the point at 500, so it does not count: the sound plays to its own
  // end at 1000 and returns to 500 from there.
  const int crossed = Streamed(Count(0, 1000));
  SetSoundHandleLoopEndSample(100, crossed);
  SetSoundHandleLoopPointSample(500, crossed);
  PlaySoundHandle(crossed, PlayType::kLoop);
  EXPECT_TRUE(Hears(Joined({Count(0, 1000), Count(500, 1000)})));
  DeleteSoundHandle(crossed);

  // Without a loop point an end at 0 leaves nothing to play.
  const int cut = Streamed(Count(1, 1001));
  EXPECT_EQ(SetSoundHandleLoopEndSample(0, cut), 0);
  PlaySoundHandle(cut, PlayType::kOnce);
  // The source starts at 1 and not 0, so even one frame that got through would differ from this
  // silence.
  EXPECT_TRUE(Hears(Samples(1000)));
  EXPECT_EQ(IsSoundHandlePlaying(cut), 0);
}

TEST_F(StreamedSound, ALoopPointMakesAStreamOfADecodedSoundWithAllItsSettings) {
  const int sound = Decoded(Count(0, 1000));
  // Frame 1000 is one past the last, so it is refused, while 999 is accepted below. Neither a
  // refusal nor clearing a mark that was not set turns the sound into a stream.
  for (const int outside : {-2, 1000}) EXPECT_EQ(SetSoundHandleLoopPointSample(outside, sound), -1);
  EXPECT_EQ(SetSoundHandleLoopPointSample(kNoLoopMark, sound), 0);
  EXPECT_FALSE(IsStream(sound));

  SetSoundHandleVolumeDb(9000, sound);
  SetSoundHandlePan(-5, sound);
  SetSoundHandleFrequency(9000, sound);
  // Position and settings are given before the loop point, because they have to survive the change
  // from decoded sound to stream.
  SetSoundHandleCurrentPosition(400, sound);
  EXPECT_EQ(SetSoundHandleLoopPointSample(999, sound), 0);
  EXPECT_TRUE(IsStream(sound));
  EXPECT_EQ(GetSoundHandleChannelVolume(0, sound), 9000);
  EXPECT_EQ(GetSoundHandlePan(sound), -5);
  EXPECT_EQ(GetSoundHandleFrequency(sound), 9000);
  EXPECT_EQ(GetSoundHandleCurrentPosition(sound), 400);
}

TEST_F(StreamedSound, PlaysUpToThreeSourcesInTurn) {
  const Samples first = Count(0, 3000), second = Count(5000, 9000), third = Count(10000, 10500);
  const int sound = Streamed(first);
  // Twice the rate of the first source is refused. The refusal takes up no place, since two more
  // sources still fit afterwards.
  EXPECT_EQ(AddStreamSoundMemImage({}, MakeWaveFile(second, kRate * 2), 0, sound), -1);
  // The number counts repeats after the first playing, so 1 makes the second source heard twice.
  EXPECT_EQ(AddStreamSoundMemImage({}, MakeWaveFile(second, kRate), 1, sound), 0);
  EXPECT_EQ(AddStreamSoundMemImage(kStreaming, MakeWaveFile(third, kRate), 200, sound), 0);
  EXPECT_EQ(AddStreamSoundMemImage({}, MakeWaveFile(third, kRate), 0, sound), -1);
  EXPECT_THAT(log_.Text(), HasSubstr("ストリーム風サウンドの制御データ領域がいっぱいです\n"
                                     "ＷＡＶファイルのストリームイメージのセットアップに失敗しました \n"));
  const ScratchFolder folder;
  WriteBytes("fourth.wav", MakeWaveFile(third, kRate));
  EXPECT_EQ(AddStreamSoundFile({}, u"fourth.wav", 0, sound), -1);
  EXPECT_THAT(log_.Text(), HasSubstr("いっぱいです\nSound File Setup Error : fourth.wav"));
  // Each source counts once, whatever its repeats: 3000 + 4000 + 500.
  EXPECT_EQ(GetSoundHandleTotalSamples(sound), 7500);
  // With several sources in the stream, neither a position nor a loop point can be set.
  EXPECT_EQ(SetSoundHandleCurrentPosition(0, sound), -1);
  EXPECT_EQ(SetSoundHandleLoopPointSample(0, sound), -1);

  PlaySoundHandle(sound, PlayType::kLoop);
  // The last source is heard once in each round, in spite of its 200, and the loop then returns to
  // the first.
  EXPECT_TRUE(Hears(Joined({first, second, second, third, first, second, second, third, Count(0, 10)})));
  EXPECT_EQ(GetSoundHandleCurrentPosition(sound), 20);
}

TEST_F(StreamedSound, AStopAtTheEndPlaysEachSourceThatFollowsOnce) {
  const Samples first = Count(0, 3000), second = Count(5000, 9000), third = Count(10000, 10500);
  const int sound = Streamed(first);
  AddStreamSoundMemImage({}, MakeWaveFile(second, kRate), 1, sound);
  AddStreamSoundMemImage({}, MakeWaveFile(third, kRate), 0, sound);
  PlaySoundHandle(sound, PlayType::kLoop);
  EXPECT_TRUE(Hears(Count(0, 100)));
  // From here repeats no longer count: the second source, due twice, is heard once, and the stream
  // does not return to the first.
  StopSoundHandle(sound, StopMode::kAtEnd);
  EXPECT_TRUE(Hears(Joined({Count(100, 3000), second, third, Samples(1000)})));
  PullSound(1000);
  EXPECT_EQ(IsSoundHandlePlaying(sound), 0);
}

TEST_F(StreamedSound, ABorrowerThatStopsGivesTheBufferBackToItsOwner) {
  const int owner = Streamed(Count(0, 10000));
  const int borrower = Streamed(Count(20000, 30000), owner);
  PlaySoundHandle(borrower, PlayType::kOnce);
  EXPECT_TRUE(Hears(Count(20000, 20100)));
  StopSoundHandle(borrower);
  SetSoundHandlePan(-3000, owner);
  SetSoundHandleFrequency(4000, owner);
  EXPECT_EQ(GetSoundHandlePan(owner), -3000);
  EXPECT_EQ(GetSoundHandleFrequency(owner), 4000);

  // Back at the rate of the output, so that the samples arrive unchanged and can be compared one
  // by one.
  SetSoundHandleFrequency(kRate, owner);
  PlaySoundHandle(owner, PlayType::kOnce);
  EXPECT_TRUE(Hears(Count(0, 100)));
  StopSoundHandle(owner);
  // With false the borrower goes on where it stopped, at 20100, although the owner has used the
  // shared buffer since.
  PlaySoundHandle(borrower, PlayType::kOnce, false);
  EXPECT_TRUE(Hears(Count(20100, 20200)));
}

// Only a file that is streamed from the start shares the buffer that it is given.
TEST_F(StreamedSound, AFileDecodedIntoAStreamKeepsItsOwnBuffer) {
  const ScratchFolder folder;
  WriteBytes("sound.wav", MakeWaveFile(Count(20000, 30000), kRate));
  const int owner = Streamed(Count(0, 10000));
  for (const auto mode : {SoundDataMode::kDecoded, SoundDataMode::kFileStream}) {
    const int loaded = LoadSoundFile({.dataMode = mode, .loopSamples = {0, 5000}}, u"sound.wav", 1, owner);
    PlaySoundHandle(owner, PlayType::kOnce);
    PlaySoundHandle(loaded, PlayType::kOnce);
    // The loop area turns the decoded file into a stream with a buffer of its own, so the owner
    // plays on. The file streamed from the start shares the owner's buffer and stops it.
    EXPECT_EQ(IsSoundHandlePlaying(owner), mode == SoundDataMode::kDecoded) << static_cast<int>(mode);
    DeleteSoundHandle(loaded);
  }
}

TEST_F(StreamedSound, NoSourceIsAddedWhileItsBufferPlaysOrTheDeviceIsLost) {
  const int owner = Streamed(Count(0, 10000));
  const int borrower = Streamed(Count(20000, 30000), owner);
  PlaySoundHandle(owner, PlayType::kOnce);
  // The borrower itself is silent. The owner playing on the shared buffer is enough to refuse the
  // source.
  EXPECT_EQ(AddStreamSoundMemImage({}, MakeWaveFile(Count(0, 10), kRate), 0, borrower), -1);
  EXPECT_THAT(log_.Text(), HasSubstr("既に再生中のストリームサウンドデータにデータを追加しようとしました\n"));

  StopSoundHandle(owner);
  Speakers().present = false;
  EXPECT_EQ(AddStreamSoundMemImage({}, MakeWaveFile(Count(0, 10), kRate), 0, borrower), -1);
  Speakers().present = true;
  // The same call now succeeds, which shows that the two refusals came from the playing buffer and
  // the missing device, not from the source.
  EXPECT_EQ(AddStreamSoundMemImage({}, MakeWaveFile(Count(0, 10), kRate), 0, borrower), 0);
}

TEST_F(StreamedSound, SharersOfABufferStopEachOtherAndOutliveItsOwner) {
  const int owner = Streamed(Count(0, 10000));
  const int sharer = Streamed(Count(20000, 30000), owner);
  PlaySoundHandle(owner, PlayType::kOnce);
  EXPECT_TRUE(Hears(Count(0, 100)));
  PlaySoundHandle(sharer, PlayType::kOnce);
  EXPECT_EQ(IsSoundHandlePlaying(owner), 0);
  EXPECT_TRUE(Hears(Count(20000, 20100)));
  // Each handle keeps its own place in its source while the other uses the buffer, so the owner
  // resumes at 100.
  PlaySoundHandle(owner, PlayType::kOnce, false);
  EXPECT_TRUE(Hears(Count(100, 200)));

  DeleteSoundHandle(owner);
  // The buffer must live as long as any of its sharers: with the owner gone, the other still
  // resumes at 20100 and plays to its end.
  PlaySoundHandle(sharer, PlayType::kOnce, false);
  EXPECT_TRUE(Hears(Count(20100, 30000)));
}

}  // namespace
}  // namespace varur
