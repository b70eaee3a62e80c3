// Theora movies: decoded like ffmpeg does, and played by a clock that the test turns.
#include <gmock/gmock.h>

#include "media/base/bytes.h"
#include "media/base/memory.h"
#include "media/graphics/graph.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/graph_movie.h"
#include "media/io/files.h"
#include "media/library/connections.h"
#include "media/movie/clocked_player.h"
#include "media/movie/movie.h"
#include "media/movie/theora_decoder.h"
#include "support/drawing/drawing.h"
#include "support/log_capture/log_capture.h"
#include "support/movie_files/movie_files.h"
#include "support/native/audio/speakers.h"
#include "support/sound_files/sound_files.h"

namespace test {
namespace {

using namespace varur;

constexpr int kOnce = 1;
constexpr int kLoop = 3;

// Plays a movie without waiting in real time: the player reads nowUs as its clock, and only Pass
// moves it on. The tests then compare the last frame shown with the sound heard.
class Theora : public testing::Test {
 protected:
  void Open(double soundSeconds) {
    WriteMovie("movie.ogv", kTheora, "64x48", soundSeconds);
    movie.emplace(std::make_unique<ClockedPlayer>(OpenTheoraDecoder(OpenStreamByPath(u"movie.ogv")),
                                                  Soundtrack::FromFile(u"movie.ogv", SoundReaderKind::kVorbis),
                                                  LongerSound::kLoopsByItself, [this] { return nowUs; }));
    movie->SetFrameCallback([this](MoviePlayer& player) {
      // Four bytes a pixel make byte 16 of row 4 the pixel at (4, 4), which carries the frame's
      // number.
      if (const auto frame = player.TakeFrame(FrameForm::kImage, false))
        shown = MovieFrameNumber(LoadLittleEndian<std::uint32_t>(frame->image->Row(4) + 16));
    });
  }

  // Returns the pitch heard meanwhile, in hundreds of Hz.
  int Pass(int milliseconds) {
    // The sound is pulled before the clock moves and the frame is updated, so whatever the update
    // changes in the sound, such as a new start after a wrap, is first heard in the next Pass.
    const PulledSound sound = PullSound(std::chrono::milliseconds(milliseconds));
    nowUs += milliseconds * 1000;
    movie->UpdateFrame();
    amplitude = MeasureAmplitude(sound.left);
    // Near silence has no meaningful pitch, so it counts as 0. Otherwise 500 Hz gives 5 and 1000
    // Hz gives 10.
    return amplitude < 100 ? 0 : static_cast<int>(std::lround(MeasurePitch(sound.left, 48000) / 100));
  }

  RunningGraphics graphics;
  std::optional<MovieHandle> movie;
  std::uint64_t nowUs = 0;
  int shown = -1;
  double amplitude = 0;
};

TEST_F(Theora, ShowsTheFramesThatFfmpegSeesInAnyOrder) {
  // Theora codes whole blocks of 16 by 16 pixels, so 50x38 and 33x21 also test the cropping to the
  // visible part. The pixel formats cover the other ways of storing colour.
  for (const char* options : {"-s 64x48", "-s 50x38", "-s 64x48 -pix_fmt yuv422p", "-s 33x21 -pix_fmt yuv444p"}) {
    SCOPED_TRACE(options);
    Ffmpeg(std::string("-f lavfi -i testsrc2=s=96x72:r=20:d=2 -c:v libtheora -q:v 7 -g 8 ") + options, "movie.ogv");
    const int graph = LoadImageToGraph("movie.ogv");
    ASSERT_EQ(graph_movie::GetTotalFrames(graph), 40);
    EXPECT_EQ(graph_movie::GetFrameTimeUs(graph), 50000);
    // First, last, then back to the middle. With a key frame at least every 8 frames, a seek may
    // have to decode from an earlier key frame and cannot just go on from the current one.
    for (const int frame : {0, 39, 13}) {
      ASSERT_EQ(graph_movie::Seek(graph, frame * kMovieFrameMs), 0);
      const Picture picture = DrawnPicture(graph);
      EXPECT_EQ(CountDifferentPixels(picture, {picture.size, ReferenceFrame("movie.ogv", frame)}, 3), 0) << frame;
    }
    DeleteHandleGeneric(graph);
  }
}

// Frames 10 to 12 are left out, so the packet of frame 13 stands for frames 10 to 13.
TEST_F(Theora, ASeekToAFrameOfTheSamePacketStaysOnTheCurrentFrame) {
  Ffmpeg(
      "-f lavfi -i testsrc2=s=64x48:r=20:d=2 -vf select='not(between(n\\,10\\,12))' -fps_mode passthrough "
      "-c:v libtheora -q:v 7 -g 8",
      "movie.ogv");
  // This player has no sound and a clock that stands at 0, so the time can change by seeking
  // alone.
  MovieHandle gaps(std::make_unique<ClockedPlayer>(OpenTheoraDecoder(OpenStreamByPath(u"movie.ogv")), Soundtrack(),
                                                   LongerSound::kLoopsByItself, [] { return 0; }));
  // The frames left out are still counted: the total follows the time line, not the number of
  // packets.
  EXPECT_EQ(gaps.TotalFrames(), 40);
  ASSERT_EQ(gaps.Seek(500), 0);
  EXPECT_EQ(gaps.TimeMs(), 500);
  // 650 ms is frame 13, which lies in the packet already shown for frame 10, so the time stays at
  // 500. 700 ms is frame 14, the next packet.
  ASSERT_EQ(gaps.Seek(650), 0);
  EXPECT_EQ(gaps.TimeMs(), 500);
  ASSERT_EQ(gaps.Seek(700), 0);
  EXPECT_EQ(gaps.TimeMs(), 700);
}

TEST_F(Theora, PlaysPausesAndSeeksWithItsSound) {
  Open(2);
  // The first frame is shown before any Play, but the clock's 300 ms are not counted and nothing
  // is heard.
  EXPECT_EQ(Pass(300), 0);
  EXPECT_EQ(shown, 0);
  movie->Play(kOnce);
  // 820 ms at 50 ms a frame is frame 16, which began at 800 ms. TimeMs below answers that start,
  // not the 820 ms.
  EXPECT_EQ(Pass(820), 5);
  EXPECT_EQ(shown, 16);

  movie->Pause();
  // With the flag set, Play does not undo a plain Pause. The movie stays silent and in place until
  // the ordinary Play below.
  movie->Play(kKeepMoviePlayType, true);
  EXPECT_EQ(Pass(500), 0);
  EXPECT_EQ(movie->TimeMs(), 800);
  movie->Play(kOnce);
  EXPECT_EQ(Pass(700), 10);
  EXPECT_EQ(shown, 30);

  // 40 frames of 50 ms end at 2000 ms, so that time already lies outside the movie.
  EXPECT_EQ(movie->Seek(2000), -1);
  EXPECT_EQ(movie->Seek(100), 0);
  // 400 ms at this rate are 600 ms of the movie, which lead from 100 to 700 ms, frame 14. The
  // sound is sped up too: 500 Hz becomes 750 Hz, which may round to 7 or 8.
  movie->SetPlayRate(1.5);
  // The volume counts hundredths of a decibel below 10000, so 6.02 dB less halves the amplitude.
  movie->SetVolume(10000 - 602);
  EXPECT_THAT(Pass(400), testing::AnyOf(7, 8));
  EXPECT_NEAR(amplitude, 0.15 * 32768, 400);
  EXPECT_EQ(shown, 14);

  // 1800 ms more of the movie lead past its end. It then stops by itself and keeps its last frame.
  Pass(1200);
  Pass(100);
  EXPECT_EQ(shown, 39);
  EXPECT_FALSE(movie->IsPlaying());
}

TEST_F(Theora, AShorterSoundStaysSilentUntilTheFramesWrap) {
  Open(0.8);
  movie->Play(kLoop);
  // The sound ended at 800 ms, and pausing and resuming at 1200 ms must not start it again.
  Pass(1200);
  movie->Pause();
  movie->Play(kKeepMoviePlayType);
  EXPECT_EQ(Pass(300), 0);
  // A seek behind the end of the sound must not start it either. From 1500 ms, 600 ms more lead
  // over the end at 2000 to 100 ms, frame 2, but the sound was pulled before that wrap was
  // noticed.
  movie->Seek(1500);
  EXPECT_EQ(Pass(600), 0);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(Pass(300), 5);
}

TEST_F(Theora, ALongerSoundIsWaitedForOrLoopsByItself) {
  Open(3);
  movie->Play(kOnce);
  // The frames have ended at 2000 ms, but the sound lasts until 3000, so the movie still counts as
  // playing.
  Pass(2100);
  movie->Pause(true);
  // This Pause was made with the flag, so a Play with the flag does resume it, unlike after the
  // plain Pause in the test above.
  movie->Play(kKeepMoviePlayType, true);
  EXPECT_EQ(Pass(500), 10);
  EXPECT_TRUE(movie->IsPlaying());
  // 2100, 500 and 800 ms make 3400 ms, which is past the end of the sound too.
  Pass(800);
  EXPECT_FALSE(movie->IsPlaying());

  movie->Seek(0);
  movie->Play(kLoop);
  Pass(2100);
  // When looping, the frames do not wait for the longer sound: at 2100 ms they are 100 ms into
  // their second round.
  EXPECT_EQ(shown, 2);
  // The sound goes on through its third second at 1000 Hz, untouched by the wrap of the frames,
  // and only then starts over at 500 Hz.
  EXPECT_EQ(Pass(900), 10);
  EXPECT_EQ(Pass(500), 5);
}

TEST_F(Theora, OwnsItsImageAndCanBeDeletedWhilePlaying) {
  auto file = std::make_unique<FileBytes>(WriteMovie("movie.ogv"));
  const int graph = CreateGraphFromImageInMemory({*file});
  // The caller's bytes are gone before the movie plays, so the graph must hold a copy of its own.
  file.reset();
  ASSERT_EQ(graph_movie::Play(graph, kLoop), 0);
  EXPECT_NEAR(MeasurePitch(PullSound(9600).left, 48000), 500, 5);
  EXPECT_TRUE(PumpUntil([&] { return MovieFrameNumber(DrawnPicture(graph).At(4, 4)) > 22; }));
  DeleteHandleGeneric(graph);
  // No rest of the sound may be heard once the graph is deleted.
  EXPECT_THAT(PullSound(4800).left, testing::Each(0));
}

TEST_F(Theora, StandsStillWhileTheWindowIsInactive) {
  WriteMovie("movie.ogv");
  const int playing = LoadImageToGraph("movie.ogv");
  const int unplayed = LoadImageToGraph("movie.ogv");
  graph_movie::Play(playing, kLoop);
  GetModulesWindowListener().PauseMedia();
  const int time = graph_movie::GetTime(playing);
  // These graphs run by the real clock, so without the pause the time would move on by about three
  // frames here.
  SleepMilliseconds(3 * kMovieFrameMs);
  EXPECT_EQ(graph_movie::GetTime(playing), time);
  // The pause for the window is not the user's: the movie still answers that it plays.
  EXPECT_EQ(graph_movie::GetPlayState(playing), 1);

  GetModulesWindowListener().ResumeMedia();
  EXPECT_NEAR(MeasurePitch(PullSound(9600).left, 48000), 500, 5);
  EXPECT_TRUE(PumpUntil([&] { return graph_movie::GetTime(playing) != time; }));
  // Resuming starts again only what was playing before, not a movie that was never played.
  EXPECT_EQ(graph_movie::GetPlayState(unplayed), 0);
}

TEST_F(Theora, PlaysOnWhenTheDesktopChangesToADepthThatCanBeRestored) {
  WriteMovie("movie.ogv");
  const int playing = LoadImageToGraph("movie.ogv");
  graph_movie::Play(playing, kLoop);
  GetModulesWindowListener().PauseMedia();
  const int time = graph_movie::GetTime(playing);

  // The change of depth alone sets the movie going again. The ResumeMedia that belongs to the
  // pause comes only after the check.
  GetModulesWindowListener().OnDisplayDepthChanged();
  EXPECT_TRUE(PumpUntil([&] { return graph_movie::GetTime(playing) != time; }));
  GetModulesWindowListener().ResumeMedia();
}

TEST_F(Theora, RefusesOtherFilesAndPlaysWhatIsLeftOfACutOne) {
  const LogCapture log;
  const FileBytes whole = WriteMovie("movie.ogv", kTheora, "64x48", 0);
  const FileBytes sound = EncodeVorbis(Tone(440, 4800, 48000), 48000);
  // An Ogg file that holds only Vorbis sound, then a movie cut off after 2000 bytes, then a
  // missing file. The first two log one message and the path another, and the exact comparison
  // also rules out further lines.
  EXPECT_EQ(OpenMovieHandle(sound, nullptr), -1);
  EXPECT_EQ(OpenMovieHandle(std::span(whole).first(2000), nullptr), -1);
  EXPECT_EQ(OpenMovieHandle(u"missing.ogv"), -1);
  EXPECT_EQ(log.Text(),
            "ムービーファイルオープン処理時に失敗しましたムービーファイルオープン処理時に失敗しました"
            "ムービーファイルオープン処理時にエラーが発生しました");

  // Without its last 10 bytes, the file's last Ogg page is incomplete and its frames are lost. The
  // total must count only what can be decoded, so that a seek to the last frame really shows it.
  const int cut = CreateGraphFromImageInMemory({std::span(whole).first(whole.size() - 10)});
  const int last = graph_movie::GetTotalFrames(cut) - 1;
  EXPECT_LT(last, kMovieFrames - 1);
  graph_movie::Seek(cut, last * kMovieFrameMs);
  EXPECT_EQ(MovieFrameNumber(DrawnPicture(cut).At(4, 4)), last);
}

TEST_F(Theora, ControlsOfAStillGraphAnswerZeroAndOfNoGraphMinusOne) {
  const int still = CreateBlankGraph({8, 8});
  WriteMovie("movie.ogv");
  const int deleted = LoadImageToGraph("movie.ogv");
  EXPECT_TRUE(graph_movie::IsMovieGraph(deleted));
  EXPECT_FALSE(graph_movie::IsMovieGraph(still));
  DeleteHandleGeneric(deleted);
  for (const int graph : {still, deleted}) {
    // A valid graph without a movie is no error and answers 0, while a deleted handle answers -1.
    const int answer = graph == still ? 0 : -1;
    EXPECT_EQ(graph_movie::Play(graph, kOnce), answer);
    EXPECT_EQ(graph_movie::Pause(graph), answer);
    EXPECT_EQ(graph_movie::Seek(graph, 100), answer);
    EXPECT_EQ(graph_movie::SetVolume(graph, 5000), answer);
    EXPECT_EQ(graph_movie::SetPlaySpeed(graph, 2), answer);
    EXPECT_EQ(graph_movie::GetTime(graph), answer);
    EXPECT_EQ(graph_movie::GetPlayState(graph), answer);
    EXPECT_EQ(graph_movie::GetTotalFrames(graph), answer);
    EXPECT_EQ(graph_movie::GetFrameTimeUs(graph), answer);
  }
  EXPECT_FALSE(graph_movie::IsMovieGraph(deleted));
}

// The graph answers for its movie as the movie handle does, also when someone has deleted that.
TEST_F(Theora, AGraphWhoseMovieIsGoneAnswersAsAnInvalidMovie) {
  WriteMovie("movie.ogv");
  const int graph = LoadImageToGraph("movie.ogv");
  EXPECT_EQ(graph_movie::Play(graph, kOnce), 0);
  EXPECT_EQ(graph_movie::Pause(graph), 0);
  int handle = kNoHandle;
  // The graph does not tell its movie's handle, so every check value and index in these ranges is
  // tried until a record answers.
  for (int check = 0; check < 256 && handle == kNoHandle; ++check) {
    for (int index = 0; index < 100 && handle == kNoHandle; ++index) {
      if (GetMovieHandleRecord(MakeHandle(HandleType::kMovie, check, index)))
        handle = MakeHandle(HandleType::kMovie, check, index);
    }
  }
  ASSERT_EQ(DeleteHandleGeneric(handle), 0);
  EXPECT_EQ(graph_movie::Play(graph, kOnce), -1);
  EXPECT_EQ(graph_movie::Pause(graph), -1);
  EXPECT_EQ(graph_movie::Seek(graph, 100), -1);
  EXPECT_EQ(graph_movie::GetTime(graph), -1);
  EXPECT_EQ(graph_movie::GetPlayState(graph), -1);
  EXPECT_EQ(graph_movie::GetFrameTimeUs(graph), -1);
  // Only the movie is gone: the graph keeps its size and can still be drawn.
  EXPECT_EQ(DrawnPicture(graph).size, (Size{64, 48}));
}

// A movie graph's player, decoder, stream and frame slots lie in tracked memory until the graph goes.
TEST_F(Theora, KeepsAMovieGraphsPlayerInTrackedMemoryUntilTheGraphGoes) {
  WriteMovie("movie.ogv", kTheora, "64x48", 1);
  const int graph = LoadImageToGraph("movie.ogv");
  ASSERT_GE(graph, 0);
  // The names are cut to their last 17 characters.
  const char* const kFiles[] = {"file:heora_decoder.cpp ", "file:theora_stream.cpp ", "file:/movie_frames.cpp "};
  {
    // This capture ends with its block, so the names found here cannot turn up in the search of
    // the second dump.
    const LogCapture log;
    DumpTrackedAllocs();
    for (const char* file : kFiles) EXPECT_TRUE(log.HasDumpLine(file, {})) << file << log.Text();
  }

  DeleteHandleGeneric(graph);
  const LogCapture log;
  DumpTrackedAllocs();
  for (const char* file : kFiles) EXPECT_FALSE(log.HasDumpLine(file, {})) << file << log.Text();
}

}  // namespace
}  // namespace test
