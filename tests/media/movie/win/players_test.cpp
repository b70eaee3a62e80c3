// Every way of playing a movie, forced in turn, on every way of drawing.
#include "media/movie/win/movie_render_filter.h"
// The rest may follow DirectShow's own header, but not precede it.
#include <gmock/gmock.h>

#include "media/base/async_load.h"
#include "media/base/bytes.h"
#include "media/base/memory.h"
#include "media/graphics/graph.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/graph_movie.h"
#include "media/io/archives.h"
#include "media/io/files.h"
#include "media/movie/movie.h"
#include "media/movie/win/system_players.h"
#include "support/archive_packer/packer.h"
#include "support/drawing/drawing.h"
#include "support/harness/win/host.h"
#include "support/log_capture/log_capture.h"
#include "support/movie_files/movie_files.h"
#include "support/sound_files/sound_files.h"

namespace test {
namespace {

using namespace varur;

constexpr int kOnce = 1;
constexpr int kLoop = 3;
// Almost lossless and without B-frames, so that the decoded pixels can be compared closely with
// the reference.
constexpr char kH264[] = "-c:v libx264 -crf 1 -g 8 -bf 0 -c:a aac";
// Every frame is a key frame at the best quality, and the sound is uncompressed.
constexpr char kAvi[] = "-c:v mpeg4 -q:v 1 -g 1 -c:a pcm_s16le";

// One system player together with a movie made for it. limitedRange tells how the brightness of
// its pictures is to be read when frame numbers and references are compared.
struct Way {
  const char* name;
  std::unique_ptr<MoviePlayer> (*open)(const std::u16string& path);
  const char* file;
  const char* codecs;
  bool limitedRange;
  const char* source;  // the player's file, as the memory dump names it
};

// A movie that Media Foundation does not answer for fails here like one that it refuses.
std::unique_ptr<MoviePlayer> OpenMediaFoundationMovieNow(const std::u16string& path) {
  return OpenMediaFoundationMovie(path).value_or(nullptr);
}

// Runs the same tests on each Way. Unlike the Theora tests these play in real time, so they wait
// for conditions instead of setting a clock.
class SystemPlayer : public testing::TestWithParam<Way> {
 protected:
  void Open(const std::string& path) {
    // The path is widened character by character, which is right for ASCII names only.
    std::unique_ptr<MoviePlayer> player = way.open({path.begin(), path.end()});
    // A failed assertion leaves only this method, so the tests call it within
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(player);
    movie.emplace(std::move(player));
    movie->SetFrameCallback([this](MoviePlayer& source) {
      const auto frame = source.TakeFrame(FrameForm::kImage, false);
      if (!frame) return;
      // The frame is drawn through a graph, so the whole picture can be compared later and not
      // just its number.
      picture = DrawnPicture(CreateGraphFromBaseImageSimple(*frame->image));
      shown = MovieFrameNumber(picture.At(4, 4), way.limitedRange);
    });
  }

  bool UpdateUntil(const std::function<bool()>& condition) {
    // The movie is updated before each look at the condition, because the callback that sets shown
    // depends on it.
    return PumpUntil([&] { return movie->UpdateFrame(), condition(); });
  }

  const Way& way = GetParam();
  RunningGraphics graphics;
  std::optional<MovieHandle> movie;
  Picture picture;
  int shown = -1;
};

TEST_P(SystemPlayer, PlaysPausesSeeksAndEnds) {
  WriteMovie(way.file, way.codecs);
  ASSERT_NO_FATAL_FAILURE(Open(way.file));
  EXPECT_EQ(movie->FrameSize(), (Size{64, 48}));
  EXPECT_EQ(movie->TotalFrames(), kMovieFrames);
  EXPECT_EQ(movie->FrameTimeUs(), 50000);

  movie->Play(kOnce);
  ASSERT_TRUE(UpdateUntil([&] { return shown >= 3; }));
  movie->Pause();
  EXPECT_FALSE(movie->IsPlaying());
  // The movie is paused, so each seek must bring its frame by itself, first forwards and then
  // backwards.
  for (const int frame : {29, 11}) {
    ASSERT_EQ(movie->Seek(frame * kMovieFrameMs), 0);
    ASSERT_TRUE(UpdateUntil([&] { return shown == frame; })) << shown;
    EXPECT_EQ(movie->TimeMs(), frame * kMovieFrameMs);
  }
  EXPECT_EQ(CountDifferentPixels(picture, {picture.size, ReferenceFrame(way.file, 11, way.limitedRange)}, 3), 0);

  const std::uint64_t start = GetTickMicroseconds();
  movie->Play(kOnce);
  ASSERT_TRUE(UpdateUntil([&] { return !movie->IsPlaying(); }));
  // From frame 11, 29 frames of 50 ms remain, which is 1450 ms. The limit leaves 150 ms for
  // inaccuracy but catches a movie that stops early or starts again near its end.
  EXPECT_GT(GetTickMicroseconds() - start, 1'300'000u);
  EXPECT_GT(shown, 20);  // A graph's position may run ahead of its frames.
}

TEST_P(SystemPlayer, LoopsWithSoundFromAnArchiveAndLeavesNoCopy) {
  SetArchiveFileExtension("kest");
  // The movie is packed as well as written beside the archive. The path "Movies\\" below leads
  // into Movies.kest.
  WriteBytes("Movies.kest", PackArchive({{way.file, WriteMovie(way.file, way.codecs)}}));
  std::filesystem::create_directory("Temp");
  // Windows looks at TMP first for its temporary directory, so the player's copy lands in a
  // directory that holds nothing else and can be counted.
  SetEnvironmentVariableW(L"TMP", std::filesystem::absolute("Temp").c_str());
  const auto copies = [] { return std::ranges::distance(std::filesystem::directory_iterator("Temp")); };

  ASSERT_NO_FATAL_FAILURE(Open(std::string("Movies\\") + way.file));
  EXPECT_EQ(copies(), 1);
  movie->SetVolume(10000 - 602);
  movie->Play(kLoop);
  ASSERT_TRUE(UpdateUntil([&] { return shown > 20; }));
  // A frame below 20 after one above it shows that the movie has wrapped.
  ASSERT_TRUE(UpdateUntil([&] { return shown < 20; }));
  // The movie must be updated during the recording too, as two seconds may reach over its end.
  // They hold both halves of the sound, so either pitch may prevail.
  const Recording heard = RecordSound(std::chrono::milliseconds(2000), [&] { movie->UpdateFrame(); });
  EXPECT_THAT(MeasurePitch(heard.left, kRecordingRate),
              testing::AnyOf(testing::DoubleNear(500, 20), testing::DoubleNear(1000, 20)));
  EXPECT_NEAR(MeasureAmplitude(heard.left), 0.15 * 32768, 800);

  // The copy is in use as long as the player lives, so it can be gone only after this.
  movie.reset();
  EXPECT_EQ(copies(), 0);
  SetEnvironmentVariableW(L"TMP", nullptr);
}

// The player and the copy of a movie from an archive lie in tracked memory until the movie is deleted.
TEST_P(SystemPlayer, KeepsItsPlayerAndItsCopyInTrackedMemory) {
  SetArchiveFileExtension("kest");
  WriteBytes("Movies.kest", PackArchive({{way.file, WriteMovie(way.file, way.codecs)}}));
  ASSERT_NO_FATAL_FAILURE(Open(std::string("Movies\\") + way.file));
  // The names are cut to their last 17 characters.
  const std::string files[] = {std::string("file:") + way.source + " ", "file:/temporary_copy.h "};
  {
    const LogCapture log;
    DumpTrackedAllocs();
    for (const std::string& file : files) EXPECT_TRUE(log.HasDumpLine(file, {})) << file << log.Text();
  }

  // Both allocations belong to the movie, so deleting it must remove both names from the next
  // dump.
  movie.reset();
  const LogCapture log;
  DumpTrackedAllocs();
  for (const std::string& file : files) EXPECT_FALSE(log.HasDumpLine(file, {})) << file << log.Text();
}

INSTANTIATE_TEST_SUITE_P(
    , SystemPlayer,
    testing::Values(Way{"MediaFoundation", OpenMediaFoundationMovieNow, "movie.mp4", kH264, true, "ndation_movie.cpp"},
                    Way{"DirectShow", OpenDirectShowMovie, "movie.avi", kAvi, false, "ct_show_movie.cpp"}),
    [](const auto& way) { return way.param.name; });

// 1001 ms is frame 30 exactly, but Media Foundation's movies count it by the rate in 16-bit fixed point: frame 29.
TEST(MediaFoundationMovie, SeeksToTheFrameOfItsFixedPointRate) {
  const RunningGraphics graphics;
  Ffmpeg("-f lavfi -i testsrc2=s=64x48:r=30000/1001:d=2 -c:v libx264 -g 8 -bf 0", "ntsc.mp4");
  MovieHandle movie(OpenMediaFoundationMovieNow(u"ntsc.mp4"));
  // A frame lasts 1001/30000 s, or 33366.67 us, cut to whole microseconds.
  EXPECT_EQ(movie.FrameTimeUs(), 33366);
  // The rate 30000/1001 times 65536 is 1964115.88, cut to 1964115. At 1001 ms this gives 29.99999
  // frames, hence frame 29, which begins at 967 ms. One millisecond more is enough for frame 30.
  ASSERT_EQ(movie.Seek(1001), 0);
  EXPECT_EQ(movie.TimeMs(), 29 * 1001 / 30);
  ASSERT_EQ(movie.Seek(1002), 0);
  EXPECT_EQ(movie.TimeMs(), 1001);
}

// Starts the library with each way of drawing in turn. The movie is seen through its graph alone.
class MovieGraph : public testing::TestWithParam<GraphicsApi> {
  RunningGraphics graphics_{GetParam()};
};

TEST_P(MovieGraph, ShowsWhatFfmpegSeesEvenAfterALostDevice) {
  for (const auto& [file, codecs] : {std::pair{"movie.ogv", kTheora}, {"movie.mp4", kH264}}) {
    SCOPED_TRACE(file);
    // Neither 88 nor 52 is a multiple of 16, so padding from the coded blocks would show at the
    // edges.
    WriteMovie(file, codecs, "88x52");
    const Picture expected{{88, 52}, ReferenceFrame(file, 21)};
    // Only the loading runs in the background. The seek has to wait until the handle is ready.
    EnableAsyncLoad(true);
    const int graph = LoadImageToGraph(file);
    EnableAsyncLoad(false);
    ASSERT_TRUE(PumpUntil([&] { return IsHandleAsyncLoading(graph) != 1; }));
    ASSERT_EQ(graph_movie::Seek(graph, 21 * kMovieFrameMs), 0);
    EXPECT_EQ(CountDifferentPixels(DrawnPicture(graph), expected, 4), 0);
    KeepDrawTarget(file);

    // The reset comes without a seek or a playing movie, so the graph must restore the current
    // frame by itself.
    ASSERT_EQ(ResetDeviceKeepMode(), 0);
    EXPECT_EQ(CountDifferentPixels(DrawnPicture(graph), expected, 4), 0);
    graph_movie::Play(graph, kLoop);  // It is still playing when the library ends.
  }
}

INSTANTIATE_TEST_SUITE_P(, MovieGraph,
                         testing::Values(GraphicsApi::kSoftware, GraphicsApi::kDirect3D9, GraphicsApi::kDirect3D11),
                         [](const auto& api) { return std::to_string(std::to_underlying(api.param)); });

// The graph keeps the time: one that has run to its end since the last update answers its end, even when it loops.
TEST(DirectShowMovie, TellsItsEndOnceItHasRunThereSinceTheLastUpdate) {
  const RunningGraphics graphics;
  WriteMovie("movie.avi", kAvi);
  MovieHandle movie(OpenDirectShowMovie(u"movie.avi"));
  const int length = kMovieFrames * kMovieFrameMs;
  movie.Play(kLoop);
  // 700 ms beyond the length allow for a slow start. No update comes meanwhile, so nothing has
  // sent the movie back to its beginning.
  SleepMilliseconds(length + 700);
  EXPECT_NEAR(movie.TimeMs(), length, kMovieFrameMs);
  // The next updates do the looping, seen by a time in the first half.
  EXPECT_TRUE(PumpUntil([&] { return movie.UpdateFrame(), movie.TimeMs() < length / 2; }));
}

TEST(PlatformMovie, AFileWithoutPicturesFailsWithItsName) {
  const RunningGraphics graphics;
  const LogCapture log;
  WriteText("junk.avi", "Not a movie at all.");
  WriteBytes("sound.wav", MakeWaveFile(Tone(440, 4800, 48000), 48000));
  // One file is no media at all, the other is valid sound without a picture. Both must fail, and
  // the log must name each.
  for (const std::string file : {"junk.avi", "sound.wav"}) {
    EXPECT_EQ(LoadImageToGraph(file), -1);
    EXPECT_THAT(log.Text(), testing::HasSubstr(file + "\nムービーファイルオープン処理時にエラーが発生しました"));
  }
}

TEST(MovieRenderFilter, TakesOnlyVideoThatItKnows) {
  const RunningGraphics graphics;
  // Offers a fresh filter one media type. The height of -4 means rows from top to bottom, which is
  // accepted, while a negative width is not.
  const auto check = [](GUID subtype, GUID formatType, LONG width, ULONG blockBytes) {
    VIDEOINFOHEADER header{.bmiHeader = {.biWidth = width, .biHeight = -4}};
    const AM_MEDIA_TYPE type{.majortype = MEDIATYPE_Video,
                             .subtype = subtype,
                             .formattype = formatType,
                             .cbFormat = blockBytes,
                             .pbFormat = reinterpret_cast<BYTE*>(&header)};
    return MakeComObject<MovieRenderFilter>()->CheckMediaType(direct_show::MediaType(type));
  };
  constexpr ULONG kWhole = sizeof(VIDEOINFOHEADER);
  for (const GUID& subtype : {MEDIASUBTYPE_RGB8, MEDIASUBTYPE_RGB555, MEDIASUBTYPE_YVYU, MEDIASUBTYPE_NV12})
    EXPECT_EQ(check(subtype, FORMAT_VideoInfo, 4, kWhole), S_OK);
  // Each refusal changes one thing: the kind of format block, the subtype, the width, and a block
  // one byte too short to hold the header.
  EXPECT_EQ(check(MEDIASUBTYPE_RGB32, FORMAT_VideoInfo2, 4, kWhole), E_INVALIDARG);
  EXPECT_EQ(check(MEDIASUBTYPE_RGB4, FORMAT_VideoInfo, 4, kWhole), E_FAIL);
  EXPECT_EQ(check(MEDIASUBTYPE_RGB32, FORMAT_VideoInfo, -4, kWhole), E_FAIL);
  EXPECT_EQ(check(MEDIASUBTYPE_RGB32, FORMAT_VideoInfo, 4, kWhole - 1), E_FAIL);
}

}  // namespace
}  // namespace test
