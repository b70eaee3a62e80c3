/*
 * Drives the mixer by hand, without a device: a test starts buffers, pulls a block of output and
 * compares it with samples worked out on paper. The fixture connects a 16-bit output first, and a
 * test that needs another format connects again, which leaves the playing buffers as they are. The
 * tests at the end need no mixer, as they check the functions that turn volumes, pans and places
 * into levels.
 */
#include "media/audio/mixer.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <span>
#include <string>

#include "media/base/memory.h"
#include "support/log_capture/log_capture.h"

namespace varur {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::FloatNear;
using Shorts = std::vector<std::int16_t>;
using Bytes = std::vector<std::uint8_t>;

// So low a rate makes a frame 10 ms, and half a second no more than 50 frames.
constexpr int kRate = 100;

class Mixing : public testing::Test {
 protected:
  Mixing() { Connect({.rate = kRate}); }

  // ASSERT_TRUE returns from the function it stands in, which a constructor does not allow. A
  // failure here therefore ends Connect but not the test that called it.
  void Connect(const MixOutputFormat& format, OutputClockReader clock = {}) {
    ASSERT_TRUE(mixer_.Connect(format, 3, std::move(clock)));
  }

  template <typename T = std::int16_t>
  SoundBuffer& Play(const std::vector<T>& samples, WaveFormat format = {1, kRate}, bool loop = false) {
    // The samples go in as raw bytes, so T has to fit the bits of the format. The reference
    // returned stays good while more buffers are added, since the vector moves the pointers and
    // not the buffers.
    auto wave = std::make_shared<Wave>(format);
    EXPECT_TRUE(wave->data.Assign(std::as_bytes(std::span(samples))));
    buffers_.push_back(mixer_.CreateSoundBuffer(wave));
    buffers_.back()->Play(loop);
    return *buffers_.back();
  }

  template <typename T = std::int16_t>
  std::vector<T> Mix(std::size_t samples) {
    // The output starts at 77, so a sample that the mixer leaves unwritten does not pass for
    // silence.
    std::vector<T> output(samples, T{77});
    mixer_.MixSoundBuffers(std::as_writable_bytes(std::span(output)));
    return output;
  }

  Mixer mixer_;
  // Declared after the mixer, so the buffers are destroyed while it still exists.
  std::vector<std::unique_ptr<SoundBuffer>> buffers_;
};

TEST_F(Mixing, SumsBuffersUntilEachEnds) {
  SoundBuffer& once = Play(Shorts{1, -2, 3, -4}, {2, kRate});
  SoundBuffer& looping = Play(Shorts{100, 200, 300}, {1, kRate}, true);
  const std::size_t allocations = GetTrackedAllocCount();

  // Four stereo frames. The mono loop goes to both sides: 1 + 100 and -2 + 100, then 3 + 200 and
  // -4 + 200, then the loop alone with 300 and again 100.
  EXPECT_THAT(Mix(8), ElementsAre(101, 98, 203, 196, 300, 300, 100, 100));
  EXPECT_EQ(GetTrackedAllocCount(), allocations);
  EXPECT_FALSE(once.IsPlaying());
  // A finished buffer stands one past its last frame, and that same position is refused as a place
  // to seek to.
  EXPECT_EQ(once.Position(), 2);
  EXPECT_FALSE(once.SetPosition(2));

  // The loop has played four frames and stands at its second, so 200 and 300 are still heard
  // before the silence.
  looping.StopAtEnd();
  EXPECT_THAT(Mix(6), ElementsAre(200, 200, 300, 300, 0, 0));
}

// The list of playing buffers is in tracked memory: the dump shows its first entry, the newest buffer.
TEST_F(Mixing, KeepsItsPlayingListInTrackedMemory) {
  Play(Shorts{1, 2});
  const SoundBuffer& newest = Play(Shorts{3, 4});
  const test::LogCapture log;
  DumpTrackedAllocs();
  // What the dump is searched for is the bytes of the pointer, not those of the buffer it points
  // to.
  const auto* const address = &newest;
  EXPECT_TRUE(log.HasDumpLine("audio/mixer.", std::as_bytes(std::span(&address, 1)))) << log.Text();
}

TEST_F(Mixing, ReadsNothingPastTheEndOfAFinishedOrEmptyBuffer) {
  SoundBuffer& finished = Play(Shorts{5});
  Play(Shorts{}, {1, kRate}, true);
  Mix(4);
  // Playing again does not rewind: without a loop the buffer is still at its end and silent, while
  // with one it wraps to its single sample.
  finished.Play(false);
  EXPECT_THAT(Mix(4), Each(0));
  finished.Play(true);
  EXPECT_THAT(Mix(4), Each(5));
}

TEST_F(Mixing, ReadsEverySampleWidthAndTheFirstTwoChannels) {
  // A byte b becomes 257 * b - 32768, which reaches both ends of the range. The middle value 128
  // therefore gives 128 and not 0.
  Play(Bytes{0, 128, 255}, {1, kRate, 8});
  EXPECT_THAT(Mix(6), ElementsAre(-32768, -32768, 128, 128, 32767, 32767));
  // Wider samples are cut to their upper 16 bits: the low byte 0xAA has no effect, and 0xFE 0xFF
  // above it is -2.
  Play(Bytes{0xAA, 0x34, 0x12, 0xAA, 0xFE, 0xFF}, {2, kRate, 24});
  EXPECT_THAT(Mix(2), ElementsAre(0x1234, -2));
  Play(Bytes{0xAA, 0xAA, 0x34, 0x12, 0xFF, 0xFF, 0xFE, 0xFF}, {2, kRate, 32});
  EXPECT_THAT(Mix(2), ElementsAre(0x1234, -2));
  Play(Shorts{1, 2, 3, 4, 5, 6}, {3, kRate});
  EXPECT_THAT(Mix(4), ElementsAre(1, 2, 4, 5));
}

TEST_F(Mixing, InterpolatesBetweenFramesAndTowardsWhatFollowsTheEnd) {
  Connect({.channels = 1, .rate = kRate});
  Play(Shorts{100, 200, 400}, {1, kRate / 2});
  // Each output frame is half a source frame. After the last one the sound fades towards zero, so
  // 400 is followed by 200.
  EXPECT_THAT(Mix(7), ElementsAre(100, 150, 200, 300, 400, 200, 0));

  SoundBuffer& looping = Play(Shorts{100, 200, 400}, {1, kRate / 2}, true);
  // In a loop the first frame follows the last, so the step after 400 is (400 + 100) / 2 = 250.
  EXPECT_THAT(Mix(8), ElementsAre(100, 150, 200, 300, 400, 250, 100, 150));
  // The eight frames before moved four source frames, which is frame 1 of the loop. A step of 3.5
  // round three frames is the same as 0.5, so 200, 300, 400 and 250 follow.
  looping.SetFrequency(kRate * 7 / 2);
  EXPECT_THAT(Mix(4), ElementsAre(200, 300, 400, 250));
}

// Voices longer than the mixer's work are added together where they can be, and one by one near their ends.
TEST_F(Mixing, SumsLongVoicesAtTheirOwnRates) {
  Shorts rising;
  Shorts falling;
  for (int n = 0; n <= 10; ++n) {
    rising.push_back(static_cast<std::int16_t>(100 * n));
    falling.push_back(static_cast<std::int16_t>(1000 - 100 * n));
  }
  // 50 n from the first, halfway between its frames on every other; 1000 - 100 n from the second, until its eleven
  // frames end; 3 from the third.
  const std::vector<int> sums = {1003, 953, 903, 853, 803, 753, 703, 653, 603, 553, 503, 553, 603, 653};
  for (const bool isFloat : {false, true}) {
    SCOPED_TRACE(isFloat ? "float" : "16-bit");
    // Destroys the voices of the first pass, which would otherwise go on into the second.
    buffers_.clear();
    Connect({.channels = 1, .rate = kRate, .bits = isFloat ? 32 : 16, .isFloat = isFloat});
    Play(rising, {1, kRate / 2});
    Play(falling, {1, kRate});
    Play(Shorts(20, 3), {1, kRate * 4 / 5});
    if (isFloat) {
      // Dividing by a power of two is exact for numbers this small, so the floats can be compared
      // without a tolerance.
      std::vector<float> scaled;
      for (const int sum : sums) scaled.push_back(static_cast<float>(sum) / 32768);
      EXPECT_EQ(Mix<float>(sums.size()), scaled);
    } else {
      EXPECT_EQ(Mix(sums.size()), Shorts(sums.begin(), sums.end()));
    }
  }
}

TEST_F(Mixing, AppliesLevelAndPan) {
  SoundBuffer& buffer = Play(Shorts{10001}, {1, kRate}, true);
  const struct {
    // Levels and pans are hundredths of a decibel. -600 is a factor of 0.5012 and turns 10001 into
    // 5012, and a pan of 2000 lowers the other side by 20 dB to a tenth. 600 gives 19954.6, which
    // is cut and not rounded.
    int level, pan, left, right;
  } cases[] = {{-600, 0, 5012, 5012}, {0, 2000, 1000, 10001}, {0, -2000, 10001, 1000}, {0, 10000, 0, 10001},
               {0, -99999, 10001, 0}, {-10000, 0, 0, 0},      {600, 0, 19954, 19954}};
  for (const auto& [level, pan, left, right] : cases) {
    buffer.SetLevel(level);
    buffer.SetPan(pan);
    EXPECT_THAT(Mix(2), ElementsAre(left, right)) << level << " " << pan;
  }
}

TEST_F(Mixing, WritesEveryDeviceFormat) {
  Play(Shorts{-2, 0x1234}, {2, kRate}, true);
  Connect({2, kRate, 24});
  // Little-endian, with the 16 bits in the upper two bytes and a zero below them.
  EXPECT_THAT(Mix<std::uint8_t>(6), ElementsAre(0, 0xFE, 0xFF, 0, 0x34, 0x12));
  Connect({4, kRate, 32});
  EXPECT_THAT(Mix<std::int32_t>(4), ElementsAre(-0x20000, 0x12340000, 0, 0));
  Connect({1, kRate, 16});
  // One channel gets the mean of both sides: (-2 + 0x1234) / 2 = 0x919.
  EXPECT_THAT(Mix(1), ElementsAre(0x919));
  Connect({3, kRate, 32, true});
  EXPECT_THAT(Mix<float>(3), ElementsAre(-2 / 32768.0f, 0x1234 / 32768.0f, 0));
}

TEST_F(Mixing, LimiterCatchesAPeakAndLetsGoOverHalfASecond) {
  Connect({1, kRate, 32, true});
  // The first frame adds up to -1 - 0.75 - 0.25 = -2, so the limiter halves it. From the second
  // frame the quiet loop is alone, and the gain climbs back from 0.5 by 0.01 a frame.
  Play(Shorts{-32768});
  Play(Shorts{-24576});
  Play(Shorts{-8192}, {1, kRate}, true);

  const auto output = Mix<float>(60);
  EXPECT_EQ(output[0], -1.0f);
  for (int frame = 1; frame < 60; ++frame)
    EXPECT_THAT(output[frame], FloatNear(-0.25f * std::min(0.5f + frame / 100.0f, 1.0f), 1e-6f)) << frame;
}

TEST_F(Mixing, AbsurdLevelsAndFrequenciesNeitherWrapNorHang) {
  for (int i = 0; i < 8; ++i) {
    // Both frames are the same, so it does not matter where a huge step lands. A sum that wrapped
    // would come out negative.
    SoundBuffer& buffer = Play(Shorts{32767, 32767}, {1, kRate}, true);
    buffer.SetLevel(std::numeric_limits<int>::max());
    buffer.SetFrequency(std::numeric_limits<int>::max());
  }
  EXPECT_THAT(Mix(2000), Each(testing::Ge(32766)));
}

TEST_F(Mixing, PositionFollowsTheDeviceClockUntilAFrequencyIsSet) {
  std::uint64_t heard = 0;
  // The clock counts four ticks a frame, so a position is right only if the clock's own rate is
  // used to convert it.
  Connect({.channels = 1, .rate = kRate}, [&] { return OutputClock{heard * 4, kRate * 4}; });
  Mix(10);
  SoundBuffer& buffer = Play(Shorts(8), {1, kRate / 2}, true);
  Mix(30);

  // The buffer starts after ten mixed frames and runs at half speed. Clock 4 is before its start,
  // 16 gives 6 / 2 = 3, and 30 gives 10, which is 2 in a loop of eight. 99 is held at the 40
  // frames mixed so far: 15, which is 7.
  for (const auto& [clock, position] : {std::pair{4, 0}, {16, 3}, {30, 2}, {99, 7}}) {
    heard = clock;
    EXPECT_EQ(buffer.Position(), position) << clock;
  }
  heard = 16;
  buffer.SetFrequency(0);
  // Once a frequency is set the answer is where the mixer stands, although the clock says 16 and
  // the place heard would be 3.
  EXPECT_EQ(buffer.Position(), 7);
}

// As a new device stream starts: the sounds go on after the silence, and the device's clock still places them.
TEST_F(Mixing, SilenceCountsAsMixedAndLeavesTheSoundsWhereTheyAre) {
  std::uint64_t heard = 0;
  Connect({.channels = 1, .rate = kRate}, [&] { return OutputClock{heard, kRate}; });
  SoundBuffer& playing = Play(Shorts{1, 2, 3, 4, 5, 6});
  Shorts silence(4, 77);
  mixer_.MixSilence(std::as_writable_bytes(std::span(silence)));
  EXPECT_THAT(silence, Each(0));
  EXPECT_THAT(Mix(2), ElementsAre(1, 2));
  // The four silent frames come first: at clock 2 nothing of the sound has been heard, and at 5
  // one frame has.
  for (const auto& [clock, position] : {std::pair{2, 0}, {5, 1}, {6, 2}}) {
    heard = clock;
    EXPECT_EQ(playing.Position(), position) << clock;
  }
}

TEST_F(Mixing, AWriteWrapsRoundTheEnd) {
  Connect({.channels = 1, .rate = kRate});
  // From position 3 there is room for the 1 alone, and the 2 and 3 go to the start.
  Play(Shorts(4)).Write(3, std::as_bytes(std::span<const std::int16_t>(Shorts{1, 2, 3})));
  EXPECT_THAT(Mix(4), ElementsAre(2, 3, 0, 1));
}

TEST(Levels, VolumeCurves) {
  const struct {
    // The values are 5000 and 1000 times the logarithm of volume / 255, held at -10000 from below.
    // Volume 1 would be -12032 on the usual curve but is -2406 on the older one.
    int volume, usual, older;
  } cases[] = {{255, 0, 0}, {128, -1496, -299}, {1, -10000, -2406}, {0, -10000, -10000}, {2550, 5000, 1000}};
  for (const auto& [volume, usual, older] : cases) {
    EXPECT_EQ(VolumeToLevel(volume, false), usual) << volume;
    EXPECT_EQ(VolumeToLevel(volume, true), older) << volume;
  }
}

TEST(Levels, DirectSoundGetsTheLouderSideAndAPan) {
  EXPECT_EQ(DeviceLevels({.levels = {-10000}}, 2), (LevelAndPan{-10000, 0}));
  EXPECT_EQ(DeviceLevels({.pan = 10000}, 2), (LevelAndPan{0, 10000}));
  EXPECT_EQ(DeviceLevels({.levels = {-5000}, .pan = -2500}, 1), (LevelAndPan{-5000, -2500}));
  // A level above 0 is passed on as 0, and the far emitter neither silences the sound nor changes
  // its pan.
  EXPECT_EQ(DeviceLevels({.levels = {300}, .pan = 7, .emitter = SoundEmitter{{99, 0, 0}}}, 6), (LevelAndPan{0, 7}));
}

TEST(Levels, A3DSoundFadesWithDistanceAndIsLouderOnItsOwnSide) {
  // The gain falls in a straight line to nothing at 14. Behind the listener it is three quarters
  // of that: 0.75 * 0.5 = 0.375.
  const std::pair<VectorF, float> gains[] = {{{0, 0, 7}, 0.5f}, {{0, 0, 14}, 0}, {{0, 0, 15}, 0}, {{0, 0, -7}, 0.375f}};
  for (const auto& [position, gain] : gains) EXPECT_FLOAT_EQ(PlaceEmitter({position}).gain, gain) << position.z;

  const StereoGain onTheLeft = MixerGains({.emitter = SoundEmitter{{-1, 0, 0}}});
  const StereoGain onTheRight = MixerGains({.emitter = SoundEmitter{{1, 0, 0}}});
  EXPECT_NEAR(onTheLeft.right / onTheLeft.left, 0.2, 0.01);
  EXPECT_NEAR(onTheRight.left / onTheRight.right, 0.2, 0.01);
}

}  // namespace
}  // namespace varur
