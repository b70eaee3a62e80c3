/*
 * Checks the conversion of samples to and from float, resampling to another number of frames,
 * which shifts the pitch, and time stretching, which keeps it. Integer results are reached through
 * float by way of Converted, and Fitted runs either fitting function into an output prepared with
 * a known pattern. Expected values are exact where the arithmetic can be followed by hand, and
 * have tolerances where whole tones are compared.
 */
#include "media/audio/pitch.h"

#include <gmock/gmock.h>

#include "decoding.h"
#include "media/audio/wave_data.h"
#include "media/base/bytes.h"

namespace varur {
namespace {

using namespace test;
using testing::Each;
using testing::ElementsAre;

constexpr int kRate = 8000;

// Copies the samples byte for byte. Nothing here compares T with the bits of the format, so the
// caller has to make them agree.
template <typename T>
Wave WaveOf(const std::vector<T>& samples, WaveFormat format) {
  Wave wave{format, {}};
  EXPECT_TRUE(wave.data.Assign(std::as_bytes(std::span(samples))));
  return wave;
}

template <typename T>
std::vector<T> ValuesOf(const Wave& wave) {
  std::vector<T> values;
  for (ByteReader reader(wave.data); reader.Remaining() > 0;) values.push_back(reader.Read<T>());
  return values;
}

// The way always leads through float, even from integer to integer. Here 32 bits means float, not
// 32-bit integers.
Wave Converted(const Wave& source, int bits) {
  Wave floats = MakeFloatWave(source).value();
  if (bits == 32) return floats;
  Wave result = AllocateWave({source.format.channels, source.format.rate, bits}, source.Frames()).value();
  EXPECT_TRUE(ConvertWaveFloatToInt(floats, result));
  return result;
}

Wave Fitted(bool (*fit)(const Wave&, Wave&), const Wave& source, int frames) {
  Wave result = AllocateWave(source.format, frames).value();
  // An output that the function leaves alone can be told from one it fills with zeros, since
  // untouched 16-bit samples read 0x0101.
  std::ranges::fill(result.data, std::byte{1});
  EXPECT_TRUE(fit(source, result));
  return result;
}

TEST(WaveData, ConvertsBetweenIntegerAndFloatSamples) {
  // Bytes are centred on 127 and divided by 128: (255 - 127) / 128 = 1 and (0 - 127) / 128 =
  // -0.9921875.
  EXPECT_THAT(ValuesOf<float>(Converted(WaveOf<std::uint8_t>({127, 255, 0}, {1, kRate, 8}), 32)),
              ElementsAre(0, 1, -0.9921875));
  const Wave floats = WaveOf<float>({1, -1, 0.5}, AsFloatFormat({1, kRate}));
  // Going back, 0.5 * 128 + 127 = 191, while -1 would give -1 and is clamped to 0. In 16 bits, 1
  // would give 32768 and is clamped to 32767.
  EXPECT_THAT(ValuesOf<std::uint8_t>(Converted(floats, 8)), ElementsAre(255, 0, 191));
  EXPECT_THAT(ValuesOf<std::int16_t>(Converted(floats, 16)), ElementsAre(32767, -32768, 16384));
}

TEST(Resampling, KeepsTheWaveformOneFrameEarly) {
  // Twice the frames at the same rate halve the pitch, from 100 to 50 Hz. Output frame n matches
  // frame n + 1 of the ideal tone, and the 200 frames at either end are left out of the
  // comparison.
  const Samples halved = ValuesOf<std::int16_t>(Fitted(ResampleWave, WaveOf(Tone(100, 1000, kRate), {1, kRate}), 2000));
  const Samples expected = Tone(50, 2001, kRate);
  for (int frame = 200; frame < 1800; ++frame) ASSERT_NEAR(halved[frame], expected[frame + 1], 60) << frame;

  // Three channels come out as silence, and that silence is really written, for the output was
  // filled with ones before.
  EXPECT_THAT(ValuesOf<std::int16_t>(Fitted(ResampleWave, WaveOf(Samples(30, 99), {3, kRate}), 5)), Each(0));
}

TEST(Resampling, TheSineTableIsTruncatedFromDoublePrecision) {
  const std::span<const std::int16_t, 65536> table = SoundSineTable();
  // Rounding, or a sine in single precision, could give 9139 here.
  EXPECT_EQ(table[6172], 9138);  // 9138.9998
  EXPECT_EQ(table[16384], 16384);
  EXPECT_EQ(table[32768], 0);
  EXPECT_EQ(table[49152], -16384);
  // The sum covers the entries not looked at singly. Its mean, about 10429.9, lies half a unit
  // below the 10430.4 of an exact sine of this height, as truncation towards zero makes it.
  std::int64_t magnitudes = 0;
  for (const std::int16_t entry : table) magnitudes += std::abs(entry);
  EXPECT_EQ(magnitudes, 683'532'312);
}

// An impulse of 1.0 gives back each weight over 16384, which is exact in float. Frame 32 lies 1/128 of a frame from
// it, where the window's table entry is 16383.
TEST(Resampling, WeighsEachTapWithTheWindowedSinc) {
  std::vector<float> impulse(33);
  impulse[16] = 1;
  const std::vector<int> weights = {
      -323, -31,   342,  69,   -361, -112,  379,  160,  -400,  -206, 417,  269,  -432,  -343, 446,   431,   -470,
      -526, 483,   661,  -495, -835, 505,   1077, -513, -1435, 563,  2080, -591, -3554, 663,  10915, 16383, 10432,
      258,  -3532, -390, 2097, 432,  -1462, -449, 1097, 432,   -866, -437, 692,  437,   -559, -434,  452,   416,
      -374, -408,  299,  398,  -235, -386,  178,  371,  -139,  -354, 95,   338,  -57,   -321, 22,    302,   0,
  };
  // 33 frames become 68, so neighbouring outputs lie about half a source frame apart. That is why
  // the values beside the peak are near 2/π of it, about 10430.
  const std::vector<float> resampled =
      ValuesOf<float>(Fitted(ResampleWave, WaveOf(impulse, AsFloatFormat({1, kRate})), std::ssize(weights)));
  for (std::size_t frame = 0; frame < weights.size(); ++frame)
    EXPECT_EQ(resampled[frame], weights[frame] * 0x1p-14f) << frame;
}

TEST(TimeStretch, KeepsPitchAndLevelInEveryFormat) {
  for (const int bits : {8, 16, 32}) {
    const Wave source = Converted(WaveOf(Tone(125, kRate, kRate), {1, kRate}), bits);
    // The source has 8000 frames, so the lengths include strong shortening, strong lengthening and
    // small changes on both sides.
    for (const int frames : {3000, 6000, 7999, 8100, 15000, 30000}) {
      const Samples result = ValuesOf<std::int16_t>(Converted(Fitted(TimeStretchWave, source, frames), 16));
      // Measures late in the output, after many joins. Even the shortest result has room for it:
      // 2100 + 600 stays below 3000.
      const auto late = std::span(result).subspan(frames * 7 / 10, 600);
      EXPECT_NEAR(MeasurePitch(late, kRate), 125, 2) << bits << " " << frames;
      EXPECT_NEAR(MeasureAmplitude(late), 10000, 300) << bits << " " << frames;
    }
  }
}

TEST(TimeStretch, FadesOverFiveMillisecondsWhereNothingRepeats) {
  // At this rate that is two frames. The left channel, which decides, is silent.
  const Wave source = WaveOf<std::int16_t>({0, 10, 0, 20, 0, 30, 0, 40}, {2, 400});
  // The right channel follows the decision of the left. Its second value, 30, is the midpoint of
  // 20 and 40, halfway through the two-frame fade.
  EXPECT_THAT(ValuesOf<std::int16_t>(Fitted(TimeStretchWave, source, 2)), ElementsAre(0, 10, 0, 30));
  EXPECT_THAT(ValuesOf<std::int16_t>(Fitted(TimeStretchWave, source, 8)),
              ElementsAre(0, 10, 0, 20, 0, 30, 0, 30, 0, 30, 0, 40, 0, 0, 0, 20));

  // An output as long as the source is refused, so a caller has to handle that case itself.
  Wave same = AllocateWave(source.format, 4).value();
  EXPECT_FALSE(TimeStretchWave(source, same));
}

TEST(TimeStretch, KeepsWhatTheLastCrossFadeWroteBeyondTheOutputPosition) {
  Samples source;
  // 37 and 23 share no factor, so all 21 values differ and an output can be traced to its frame:
  // -1100 is frame 0, -400 is frame 12 and -700 is frame 20, the last.
  for (int frame = 0; frame < 21; ++frame) source.push_back(static_cast<std::int16_t>((frame * 37 % 23 - 11) * 100));
  EXPECT_THAT(ValuesOf<std::int16_t>(Fitted(TimeStretchWave, WaveOf(source, {1, 400}), 4)),
              ElementsAre(-1100, 400, -400, -700));
}

TEST(TimeStretch, WritesNothingFor32BitIntegers) {
  const Wave source = WaveOf(std::vector<std::int32_t>(100, 5), {1, kRate, 32});
  // The call still returns true, as Fitted demands. Only the fill pattern, four bytes of 1 in each
  // sample, shows that nothing was written.
  EXPECT_THAT(ValuesOf<std::int32_t>(Fitted(TimeStretchWave, source, 50)), Each(0x01010101));
}

}  // namespace
}  // namespace varur
