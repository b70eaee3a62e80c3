// The arithmetic of frames: their times, their planes and their colours.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "media/base/bytes.h"
#include "media/movie/clocked_player.h"
#include "media/movie/latest_sample.h"
#include "media/movie/movie_clock.h"
#include "media/movie/theora_index.h"

namespace varur {
namespace {

// Assembling the four bytes little-endian puts blue in the lowest byte and red in the third on any
// host, so expected pixels can be written as 0xXXRRGGBB. The image must have four bytes a pixel.
std::uint32_t PixelAt(const BaseImage& image, int x, int y) {
  return LoadLittleEndian<std::uint32_t>(image.Row(y) + 4 * x);
}

TEST(MovieClock, CountsFramesAtAnyRateAndNeverFallsBehindWhereItWasSet) {
  const FrameRate ntsc = FrameRate::Of(30000, 1001).value();
  // 1001 / 30000 s is 33366.67 microseconds, and the fraction is dropped.
  EXPECT_EQ(ntsc.LengthOf(1, kMicroseconds), 33366);
  MovieClock clock(ntsc);
  // The ticks at 33360 and 33370 microseconds stand on either side of the 33366.67 boundary.
  // Repeating them from frame 200000 shows that a high starting frame adds no rounding error, and
  // the offset of 500 that time is counted from the moment of Set.
  for (const int frame : {0, 1, 7, 3001, 200000}) {
    clock.Set(frame, 500);
    EXPECT_EQ(clock.Tick(500), frame);
    EXPECT_EQ(clock.Tick(500 + 33360), frame);
    EXPECT_EQ(clock.Tick(500 + 33370), frame + 1);
  }

  // Ten seconds hold 299.7 frames at normal speed, hence 599.4 at double and 149.85 at half, all
  // cut to whole frames. A rate of zero or below holds the clock at its frame instead of running
  // it backwards.
  for (const auto& [rate, frames] : {std::pair{2.0, 599}, {0.5, 149}, {1.0000000001, 299}, {0, 0}, {-1, 0}}) {
    clock.Set(0, 0);
    clock.SetPlayRate(rate);
    EXPECT_EQ(clock.Tick(10'000'000), frames) << rate;
  }
  // 1001 ms is 30 frames exactly, but by the rate in fixed point 1,001,000 x 1,964,035 / 65,536,000,000 = 29.9987.
  EXPECT_EQ(ntsc.FramesIn(1001, kMilliseconds), 30);
  EXPECT_EQ(ntsc.FramesInByFixedRate(1001), 29);
  // One millisecond more gives 30.03 by the same fixed-point sum, so that form reaches frame 30
  // just 1 ms late.
  EXPECT_EQ(ntsc.FramesInByFixedRate(1002), 30);
  EXPECT_EQ(FrameRate::Of(20, 1)->FramesInByFixedRate(1999), 39);

  // A zero on either side is refused, and so are ratios too extreme to use, here one to the
  // largest unsigned value and its inverse.
  for (const auto& [numerator, denominator] : {std::pair{0u, 1u}, {1, 0}, {0, 0}, {1, ~0u}, {~0u, 1}})
    EXPECT_FALSE(FrameRate::Of(numerator, denominator));
}

// Each frame ready at once; by default 20 a second, 40 in all.
struct CountingDecoder final : FrameDecoder {
  explicit CountingDecoder(bool seeks, VideoInfo info = {{0, 0, 8, 8}, *FrameRate::Of(20, 1), 40})
      : seeks_(seeks), info_(info) {}
  VideoInfo Info() const override { return info_; }
  // Landing exactly on the frame asked for, here and in PlayOnTo, leaves the player's own
  // arithmetic as the sole source of the times the tests see.
  int Seek(int frame) override { return frame; }
  bool WrapsBySeeking() const override { return seeks_; }
  int PlayOnTo(int due) override { return due; }
  const YuvPlanes* Planes() override { return nullptr; }
  const bool seeks_;
  const VideoInfo info_;
};

TEST(FrameTimes, InDoublePrecisionFallShortOfSomeBoundaries) {
  // Each row holds a rate and a frame count, then the expected length of the movie, length of one
  // frame, start of frame 24 and frame showing at 1000 ms. Fractions are dropped, so a double just
  // under a whole number loses a full unit.
  struct Case {
    std::uint32_t numerator, denominator;
    int frames;
    std::int64_t lengthMs, frameUs, startOfFrame24Ms, frameAt1000Ms;
  };
  // Worked out by hand: 1000 / 24 x 195 = 8124.999..., 24 x 1000 / (24000 / 1001) = 1000.999...,
  // 1,000,000 / (1,000,000 / 30) = 29.999...; the exact forms reach 8125, 1001 and 30.
  const std::pair<FrameTimes, std::array<Case, 3>> cases[] = {
      {FrameTimes::kDouble,
       {{{24, 1, 195, 8124, 41666, 1000, 24},
         {24000, 1001, 10, 417, 41708, 1000, 23},
         {30, 1, 300, 10000, 33333, 800, 29}}}},
      {FrameTimes::kExact,
       {{{24, 1, 195, 8125, 41666, 1000, 24},
         {24000, 1001, 10, 417, 41708, 1001, 23},
         {30, 1, 300, 10000, 33333, 800, 30}}}},
  };
  for (const auto& [times, rates] : cases) {
    for (const Case& c : rates) {
      const VideoInfo info{{0, 0, 8, 8}, *FrameRate::Of(c.numerator, c.denominator), c.frames, times};
      EXPECT_EQ(LengthMs(info), c.lengthMs) << c.numerator;
      EXPECT_EQ(FrameTimeUs(info), c.frameUs) << c.numerator;
      EXPECT_EQ(FrameStartMs(info, 24), c.startOfFrame24Ms) << c.numerator;
      EXPECT_EQ(FrameAtMs(info, 1000), c.frameAt1000Ms) << c.numerator;
    }
  }
}

TEST(ClockedPlayer, SeeksAndTellsTheTimeByItsMoviesArithmetic) {
  const VideoInfo info{{0, 0, 8, 8}, *FrameRate::Of(30, 1), 300, FrameTimes::kDouble};
  ClockedPlayer player(std::make_unique<CountingDecoder>(false, info), Soundtrack(), LongerSound::kLoopsByItself,
                       [] { return 0; });
  ASSERT_TRUE(player.Seek(1000));
  EXPECT_EQ(player.TimeMs(), 966);  // Frame 29: 29 x 1000 / 30 = 966.67.
  // The length is 10000 ms, and a seek must fall strictly before it.
  EXPECT_TRUE(player.Seek(9999));
  EXPECT_FALSE(player.Seek(10000));

  const VideoInfo short24{{0, 0, 8, 8}, *FrameRate::Of(24, 1), 195, FrameTimes::kDouble};
  ClockedPlayer shorter(std::make_unique<CountingDecoder>(false, short24), Soundtrack(), LongerSound::kLoopsByItself,
                        [] { return 0; });
  // In doubles this movie is 8124 ms long, not 8125, so 8124 already counts as past the end.
  EXPECT_FALSE(shorter.Seek(8124));
  EXPECT_TRUE(shorter.Seek(8123));
  EXPECT_EQ(shorter.TimeMs(), 8083);  // Frame 194.
}

TEST(ClockedPlayer, CountsTheTimeSinceItsLastUpdateAcrossASeek) {
  std::uint64_t now = 0;
  ClockedPlayer player(std::make_unique<CountingDecoder>(false), Soundtrack(), LongerSound::kLoopsByItself,
                       [&] { return now; });
  player.Run(false);
  now = 45'000;
  ASSERT_TRUE(player.Seek(500));
  EXPECT_EQ(player.TimeMs(), 500);
  now = 60'000;  // 500 ms and the 60 ms since the run began: frame 11.
  player.Advance();
  // Had the seek restarted the count, only 15 ms would have been added, and 515 ms is still frame
  // 10, at 500 ms.
  EXPECT_EQ(player.TimeMs(), 550);
}

TEST(ClockedPlayer, StartsTheClockAgainAtTheFrameThatAWrapReachesIfThatIsASeek) {
  for (const bool seeks : {false, true}) {
    std::uint64_t now = 0;
    ClockedPlayer player(std::make_unique<CountingDecoder>(seeks), Soundtrack(), LongerSound::kRestartsWithFrames,
                         [&] { return now; });
    player.Run(true);
    // Frame 38 of 40 at 50 ms each, so the next update crosses the end once.
    now = 1'900'000;
    player.Advance();
    now = 2'070'000;  // 41.4 frames: the wrap reaches frame 1, 20 ms into it.
    player.Advance();
    EXPECT_EQ(player.TimeMs(), 50);
    now += 40'000;  // 60 ms into frame 1 by the running clock, but 40 ms since a seek to its start.
    player.Advance();
    EXPECT_EQ(player.TimeMs(), seeks ? 50 : 100) << seeks;
  }
}

TEST(TheoraIndex, FollowsGranulePositionsWithoutPayingForThem) {
  TheoraIndex index;
  // A packet with a position ends at that frame and also covers any gap before it: packet 2 says
  // frame 4 and so owns frames 2 to 4. Packets 4 and 5, whose positions go backwards or leap to
  // 2^50, own no frame but still take up a packet number.
  const std::pair<bool, std::optional<std::int64_t>> packets[] = {
      {true, {}},          {false, {}}, {false, 4}, {true, {}}, {false, 1}, {false, std::int64_t{1} << 50},
      {false, 400'000'000}};
  for (const auto& [keyframe, frame] : packets) ASSERT_TRUE(index.AddPacket(keyframe, frame));
  // Seven packets stand for 400 million frames, so an index with an entry for every frame would be
  // very costly here.
  EXPECT_EQ(index.FrameCount(), 400'000'001);
  for (int frame = 0; const int packet : {0, 1, 2, 2, 2, 3, 6, 6}) EXPECT_EQ(index.PacketOf(frame++), packet);
  EXPECT_EQ(index.KeyframeFor(2), 0);
  // The answer is a packet number: the keyframe is packet 3, although it shows as frame 5.
  EXPECT_EQ(index.KeyframeFor(6), 3);
}

TEST(YuvPlanes, BecomeTheColoursOfTheFormulaAtEverySubsampling) {
  // Picture size, chroma size, and the block of pixels sharing one chroma pair. The 7 by 5 case
  // has its chroma size rounded down, so its last column and row have no pair of their own.
  const std::tuple<Size, Size, Size> cases[] = {
      {{22, 6}, {11, 3}, {2, 2}}, {{7, 5}, {3, 2}, {2, 2}}, {{16, 4}, {8, 4}, {2, 1}}, {{16, 4}, {16, 4}, {1, 1}}};
  for (std::minstd_rand random; const auto& [size, chromaSize, block] : cases) {
    YuvPlanes planes;
    ASSERT_TRUE(planes.Resize(size, chromaSize));
    for (BaseImage* plane : {&planes.luma, &planes.chroma})
      std::ranges::generate(plane->storage, [&] { return static_cast<std::byte>(random() >> 8); });
    BaseImage image = AllocBaseImage(size, kFormatXRGB32).value();
    ConvertToXrgb(planes, image);

    for (int i = 0; i < size.width * size.height; ++i) {
      const int x = i % size.width, row = i / size.width;
      // Chroma is stored as interleaved U and V bytes, hence the factor of 2. Column 6 of the
      // 7-wide picture would need pair 3, so it borrows the last one, pair 2.
      const std::byte* const pair = planes.chroma.Row(std::min(row / block.height, chromaSize.height - 1)) +
                                    2 * std::min(x / block.width, chromaSize.width - 1);
      const double y = (static_cast<int>(planes.luma.Row(row)[x]) - 16) * 1.164;
      const int u = static_cast<int>(pair[0]) - 128, v = static_cast<int>(pair[1]) - 128;
      // Blue, green, red and the constant top byte, in step with shifts of 0, 8, 16 and 24.
      for (int shift = 0; const double level : {y + 2.018 * u, y - 0.391 * u - 0.813 * v, y + 1.596 * v, 255.0}) {
        // Truncation leaves a result up to 1 below the exact level, so the test centres on half a
        // unit below it and allows 0.03 beyond that half for approximate coefficients.
        ASSERT_NEAR(PixelAt(image, x, row) >> shift & 0xFF, std::clamp(level - 0.5, 0.0, 255.0), 0.53)
            << x << ' ' << row;
        shift += 8;
      }
    }
  }
}

TEST(YuvPlanes, AreFoundInASampleByItsLength) {
  const std::vector<std::byte> sample(640 * 384 * 3 / 2);
  // The sample's length tells how many rows are stored for a 360-row picture. With 368 rows it is
  // 353,280 bytes, U starts at 235,520 and V, a quarter of the luma size later, at 294,400.
  for (const int rows : {384, 368, 360}) {
    const auto picture = LocateIyuvPlanes(std::span(sample).first(640 * rows * 3 / 2), {640, 360}).value();
    EXPECT_EQ(picture.u.topRow - sample.data(), 640 * rows);
    EXPECT_EQ(picture.v.topRow - sample.data(), 640 * rows * 5 / 4);
  }
  EXPECT_FALSE(LocateIyuvPlanes(std::span(sample).first(640 * 360 * 3 / 2 - 1), {640, 360}));
}

TEST(LatestSample, TurnsRowsUprightAndRefusesShortSamples) {
  LatestSample latest;
  EXPECT_FALSE(latest.TakeFrame(FrameForm::kImage, true));
  for (const bool bottomUp : {true, false}) {
    // A row of one RGB24 pixel takes 3 bytes and is padded to 4, so two rows need 8 bytes. The
    // 7-byte sample lacks just the final padding byte and is still refused.
    const SampleFormat format{kFormatRGB24, {1, 2}, bottomUp};
    EXPECT_FALSE(latest.Put(format, AsBytes("abc.def")));
    EXPECT_FALSE(latest.TakeFrame(FrameForm::kImage, false));
    ASSERT_TRUE(latest.Put(format, AsBytes("abc.def.")));
    const BaseImage& image = *latest.TakeFrame(FrameForm::kPlanes, false).value().image;
    // Row 1 is the lower row of the upright image, which a bottom-up sample stores first.
    EXPECT_EQ(AsText({image.Row(1), 3}), bottomUp ? "abc" : "def");
  }

  ASSERT_TRUE(latest.Put({YuvLayout::kYv12, {2, 2}}, AsBytes("\x64\x64\x64\x64\xC8\x5A")));
  const MovieFrame split = latest.TakeFrame(FrameForm::kPlanes, false).value();
  // YV12 stores V (C8) before U (5A), while the chroma plane holds U first, so the two bytes
  // change places.
  EXPECT_EQ(AsText(split.planes->chroma.storage), "\x5A\xC8");
  EXPECT_FALSE(split.limitedRange);
  // Passing true yields the picture again after it has been taken. With full-range luma of 100, U
  // - 128 = -38 and V - 128 = 72, red is 100 + 1.402 x 72 = 200.9, or C8, and blue is 100 - 1.772
  // x 38 = 32.7, or 20.
  EXPECT_EQ(PixelAt(*latest.TakeFrame(FrameForm::kImage, true).value().image, 1, 1), 0xFFC83D20);
}

}  // namespace
}  // namespace varur
