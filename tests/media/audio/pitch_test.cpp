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

Wave Converted(const Wave& source, int bits) {
  Wave floats = MakeFloatWave(source).value();
  if (bits == 32) return floats;
  Wave result = AllocateWave({source.format.channels, source.format.rate, bits}, source.Frames()).value();
  EXPECT_TRUE(ConvertWaveFloatToInt(floats, result));
  return result;
}

Wave Fitted(bool (*fit)(const Wave&, Wave&), const Wave& source, int frames) {
  Wave result = AllocateWave(source.format, frames).value();
  std::ranges::fill(result.data, std::byte{1});
  EXPECT_TRUE(fit(source, result));
  return result;
}

TEST(WaveData, ConvertsBetweenIntegerAndFloatSamples) {
  EXPECT_THAT(ValuesOf<float>(Converted(WaveOf<std::uint8_t>({127, 255, 0}, {1, kRate, 8}), 32)),
              ElementsAre(0, 1, -0.9921875));
  const Wave floats = WaveOf<float>({1, -1, 0.5}, AsFloatFormat({1, kRate}));
  EXPECT_THAT(ValuesOf<std::uint8_t>(Converted(floats, 8)), ElementsAre(255, 0, 191));
  EXPECT_THAT(ValuesOf<std::int16_t>(Converted(floats, 16)), ElementsAre(32767, -32768, 16384));
}

TEST(Resampling, KeepsTheWaveformOneFrameEarly) {
  const Samples halved = ValuesOf<std::int16_t>(Fitted(ResampleWave, WaveOf(Tone(100, 1000, kRate), {1, kRate}), 2000));
  const Samples expected = Tone(50, 2001, kRate);
  for (int frame = 200; frame < 1800; ++frame) ASSERT_NEAR(halved[frame], expected[frame + 1], 60) << frame;

  EXPECT_THAT(ValuesOf<std::int16_t>(Fitted(ResampleWave, WaveOf(Samples(30, 99), {3, kRate}), 5)), Each(0));
}

TEST(TimeStretch, KeepsPitchAndLevelInEveryFormat) {
  for (const int bits : {8, 16, 32}) {
    const Wave source = Converted(WaveOf(Tone(125, kRate, kRate), {1, kRate}), bits);
    for (const int frames : {3000, 6000, 7999, 8100, 15000, 30000}) {
      const Samples result = ValuesOf<std::int16_t>(Converted(Fitted(TimeStretchWave, source, frames), 16));
      const auto late = std::span(result).subspan(frames * 7 / 10, 600);
      EXPECT_NEAR(MeasurePitch(late, kRate), 125, 2) << bits << " " << frames;
      EXPECT_NEAR(MeasureAmplitude(late), 10000, 300) << bits << " " << frames;
    }
  }
}

TEST(TimeStretch, FadesOverFiveMillisecondsWhereNothingRepeats) {
  // At this rate that is two frames. The left channel, which decides, is silent.
  const Wave source = WaveOf<std::int16_t>({0, 10, 0, 20, 0, 30, 0, 40}, {2, 400});
  EXPECT_THAT(ValuesOf<std::int16_t>(Fitted(TimeStretchWave, source, 2)), ElementsAre(0, 10, 0, 30));
  EXPECT_THAT(ValuesOf<std::int16_t>(Fitted(TimeStretchWave, source, 8)),
              ElementsAre(0, 10, 0, 20, 0, 30, 0, 30, 0, 30, 0, 40, 0, 0, 0, 20));

  Wave same = AllocateWave(source.format, 4).value();
  EXPECT_FALSE(TimeStretchWave(source, same));
}

}  // namespace
}  // namespace varur
