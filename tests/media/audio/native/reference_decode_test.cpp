// Holds the readers against ffmpeg, which both writes the files and decodes them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../decoding.h"
#include "support/harness/files.h"
#include "support/movie_files/movie_files.h"

namespace test {
namespace {

constexpr char kTwoSweeps[] = "-f lavfi -i 'aevalsrc=0.4*sin(2000*t*(1+t))|0.2*sin(5000*t):s=48000:d=1.5' ";

int LargestDifference(std::span<const std::int16_t> a, std::span<const std::int16_t> b) {
  int largest = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
  return largest;
}

struct Case {
  const char* file;
  std::string encoding;
  const char* decoder;
  int tolerance;
  int samplesToSettle = 0;  // After a seek.
};

TEST(ReferenceDecode, ReadsAndSeeksLikeFfmpeg) {
  const ScratchFolder folder;
  const Case cases[] = {
      {"plain.wav", "-c:a pcm_s16le", "pcm_s16le", 0},
      {"large.wav", "-c:a pcm_s16le -rf64 always", "pcm_s16le", 0},
      {"sound.ogg", "-c:a libvorbis", "libvorbis", 1},
      {"movie.ogv", "-f lavfi -i testsrc=s=32x32:d=1.5 -c:v libtheora -c:a libvorbis", "libvorbis", 1},
      {"sound.opus", "-c:a libopus", "libopus", 32, 30000},  // Ours is dithered.
  };
  for (const auto& [name, encoding, decoder, tolerance, samplesToSettle] : cases) {
    SCOPED_TRACE(name);
    const FileBytes file = Ffmpeg(kTwoSweeps + encoding, name);
    const Samples expected = AsSamples(Ffmpeg(std::string("-c:a ") + decoder + " -i " + name + " -f s16le", "out.raw"));
    ASSERT_GT(expected.size(), 140000u);

    auto converter = OpenSound(file).value();
    EXPECT_EQ(converter.Format(), (varur::WaveFormat{2, 48000, 16}));
    EXPECT_EQ(converter.TotalFrames(), 72000);
    const Samples whole = AsSamples(converter.ConvertWholeSound()->data);
    EXPECT_EQ(whole.size(), 144000u);
    EXPECT_LE(LargestDifference(whole, expected), tolerance);

    converter.Seek(30001);
    const Samples rest = ReadSamples(converter);
    ASSERT_EQ(rest.size(), 144000u - 60002);
    const auto settled = std::span(rest).subspan(samplesToSettle);
    EXPECT_LE(LargestDifference(settled, std::span(expected).subspan(60002 + samplesToSettle)), tolerance);
  }
}

TEST(ReferenceDecode, AnOpusChainEndsWhereItsChannelsChange) {
  const ScratchFolder folder;
  FileBytes chain = Ffmpeg(std::string(kTwoSweeps) + "-ac 1", "mono.opus");
  std::ranges::copy(Ffmpeg(kTwoSweeps, "stereo.opus"), std::back_inserter(chain));
  auto converter = OpenSound(chain).value();
  EXPECT_EQ(converter.Format().BytesPerSecond(), 96000);
  EXPECT_EQ(converter.TotalFrames(), 72000);
  EXPECT_EQ(ReadSamples(converter).size(), 72000u);
}

}  // namespace
}  // namespace test
