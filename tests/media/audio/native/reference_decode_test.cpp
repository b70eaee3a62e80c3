// Holds the readers against ffmpeg, which both writes the files and decodes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

#include "../decoding.h"
#include "playing.h"
#include "support/harness/files.h"
#include "support/movie_files/movie_files.h"

namespace test {
namespace {

// The channels differ in tone and loudness, so swapped channels show. The first one keeps rising,
// so a sound read from the wrong place shows too. It has 1.5 * 48000 = 72000 frames.
constexpr char kTwoSweeps[] = "-f lavfi -i 'aevalsrc=0.4*sin(2000*t*(1+t))|0.2*sin(5000*t):s=48000:d=1.5' ";
constexpr char kTenSecondSweeps[] = "-f lavfi -i 'aevalsrc=0.4*sin(2000*t*(1+t))|0.2*sin(5000*t):s=48000:d=10' ";

// Compares as far as the shorter one goes, and finds no difference if either is empty. Callers
// therefore have to check the lengths themselves.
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
  // Counts samples and not frames, so 30000 are 15000 stereo frames.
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
    // The file just written is decoded by the named decoder to bare 16-bit samples, which are the
    // reference for our own readers.
    const Samples expected = AsSamples(Ffmpeg(std::string("-c:a ") + decoder + " -i " + name + " -f s16le", "out.raw"));
    ASSERT_GT(expected.size(), 140000u);

    auto converter = OpenSound(file).value();
    EXPECT_EQ(converter.Format(), (varur::WaveFormat{2, 48000, 16}));
    EXPECT_EQ(converter.TotalFrames(), 72000);
    const Samples whole = AsSamples(converter.ConvertWholeSound()->data);
    EXPECT_EQ(whole.size(), 144000u);
    EXPECT_LE(LargestDifference(whole, expected), tolerance);

    // Frame 30001 is sample 60002, as there are two channels. An odd frame is unlikely to be the
    // start of a packet, so the reader has to drop samples to land on it.
    converter.Seek(30001);
    const Samples rest = ReadSamples(converter);
    // Fatal, because the spans below would reach past the end of a short result.
    ASSERT_EQ(rest.size(), 144000u - 60002);
    // An Opus decoder needs a while after a seek before its output agrees again, so both sides
    // skip the same number of samples.
    const auto settled = std::span(rest).subspan(samplesToSettle);
    EXPECT_LE(LargestDifference(settled, std::span(expected).subspan(60002 + samplesToSettle)), tolerance);
  }
}

// Where each Ogg page starts: a 27-byte header whose last byte counts the segments, their sizes, then the segments.
std::vector<std::size_t> OggPages(const FileBytes& file) {
  std::vector<std::size_t> pages;
  // Stops when less than a header is left. With segments of 255 and 10 bytes a page is 27 + 2 +
  // 265 = 294 bytes long. The file must be intact, since the segment count is used unchecked.
  for (std::size_t at = 0; at + 27 <= file.size();) {
    pages.push_back(at);
    const auto segments = std::span(file).subspan(at + 27, std::to_integer<std::size_t>(file[at + 26]));
    at += 27 + segments.size();
    for (const std::byte segment : segments) at += std::to_integer<std::size_t>(segment);
  }
  return pages;
}

TEST(ReferenceDecode, ALostPageLeavesAGapAndTheRestPlays) {
  const ScratchFolder folder;
  const struct {
    const char* file;
    std::string encoding;
    int tolerance;
  } cases[] = {{"sound.ogg", "-c:a libvorbis", 1}, {"sound.opus", "-c:a libopus", 32}};
  for (const auto& [name, encoding, tolerance] : cases) {
    SCOPED_TRACE(name);
    const FileBytes file = Ffmpeg(kTenSecondSweeps + encoding, name);
    const std::vector<std::size_t> pages = OggPages(file);
    // With nine pages or more the middle one lies well behind the headers at the start, and there
    // is a page after it to go on with.
    ASSERT_GT(pages.size(), 8u);
    // The copy stops where the middle page starts and goes on where the next one starts, so
    // exactly one page is missing.
    FileBytes damaged(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(pages[pages.size() / 2]));
    damaged.insert(damaged.end(), file.begin() + static_cast<std::ptrdiff_t>(pages[pages.size() / 2 + 1]), file.end());

    auto intact = OpenSound(file).value();
    auto converter = OpenSound(damaged).value();
    // More than the 10 * 48000 * 2 = 960000 samples of the file, so both are read to their ends.
    const Samples expected = ReadSamples(intact, 2'000'000);
    const Samples heard = ReadSamples(converter, 2'000'000);
    ASSERT_EQ(expected.size(), 960000u);
    EXPECT_GT(heard.size(), expected.size() * 4 / 5);
    // Only the lost page's part is missing: the end is as it should be.
    const std::size_t tail = std::min(heard.size(), expected.size()) / 4;
    // Counted from the end, because the gap may shift all that follows it. The last quarter lies
    // behind the lost page.
    EXPECT_LE(LargestDifference(std::span(heard).last(tail), std::span(expected).last(tail)), tolerance);
  }
}

TEST(ReferenceDecode, AnOpusChainEndsWhereItsChannelsChange) {
  const ScratchFolder folder;
  // Two complete Opus files, one after the other. Reading must stop at the end of the mono one:
  // 48000 * 2 = 96000 bytes a second and 72000 frames, with nothing of the stereo part.
  FileBytes chain = Ffmpeg(std::string(kTwoSweeps) + "-ac 1", "mono.opus");
  std::ranges::copy(Ffmpeg(kTwoSweeps, "stereo.opus"), std::back_inserter(chain));
  auto converter = OpenSound(chain).value();
  EXPECT_EQ(converter.Format().BytesPerSecond(), 96000);
  EXPECT_EQ(converter.TotalFrames(), 72000);
  EXPECT_EQ(ReadSamples(converter).size(), 72000u);
}

// Each channel has a tone of its own: front left, front right, centre, low frequency, back left, back right.
constexpr char kSurround[] =
    "-f lavfi -i 'aevalsrc=0.3*sin(600*PI*t)|0.3*sin(1000*PI*t)|0.3*sin(1400*PI*t)|0.3*sin(200*PI*t)|"
    "0.3*sin(1800*PI*t)|0.3*sin(2200*PI*t):c=5.1:s=48000:d=1' ";
// In hertz: 600 * PI * t in the sine is 300 turns a second.
constexpr double kSurroundTones[] = {300, 500, 700, 100, 900, 1100};

// Takes every sample of one channel out of the interleaved frames, starting at the channel's own
// place in the first frame.
Samples Channel(const Samples& frames, int channel, int channels) {
  Samples samples;
  for (std::size_t at = channel; at < frames.size(); at += channels) samples.push_back(frames[at]);
  return samples;
}

// Vorbis and Opus store the centre between front left and front right, and the low frequency last.
// A reader that did not reorder them would give 700 Hz instead of 500 in the second channel.
TEST(ReferenceDecode, SurroundChannelsComeInTheOrderOfAWaveFile) {
  const ScratchFolder folder;
  // A WAVE file of more than two channels is written in a form that only the system's readers take.
  const FileBytes wave = MakeWaveFile(AsSamples(Ffmpeg(kSurround + std::string("-f s16le"), "sound.raw")), 48000, 6);
  for (const auto& [name, file] : {std::pair{"sound.wav", wave},
                                   {"sound.ogg", Ffmpeg(kSurround + std::string("-c:a libvorbis"), "sound.ogg")},
                                   {"sound.opus", Ffmpeg(kSurround + std::string("-c:a libopus"), "sound.opus")}}) {
    SCOPED_TRACE(name);
    auto converter = OpenSound(file).value();
    ASSERT_EQ(converter.Format().channels, 6);
    const Samples whole = AsSamples(converter.ConvertWholeSound()->data);
    for (int channel = 0; channel < 6; ++channel)
      EXPECT_NEAR(MeasurePitch(Channel(whole, channel, 6), 48000), kSurroundTones[channel], 2) << channel;
  }
}

using SurroundSound = Playing;

TEST_F(SurroundSound, PlaysItsFrontLeftAndRight) {
  const ScratchFolder folder;
  for (const char* encoding : {"-c:a libvorbis", "-c:a libopus"}) {
    const int sound = varur::LoadSoundMemImage({}, Ffmpeg(kSurround + std::string(encoding), "sound.ogg"));
    varur::PlaySoundHandle(sound, varur::PlayType::kOnce);
    // Half of the one-second sound, brought from 48000 down to the rate of the speakers. Two of
    // the six tones are expected, one on each side.
    const PulledSound heard = PullSound(kRate / 2);
    EXPECT_NEAR(MeasurePitch(heard.left, kRate), 300, 2) << encoding;
    EXPECT_NEAR(MeasurePitch(heard.right, kRate), 500, 2) << encoding;
    varur::DeleteSoundHandle(sound);
  }
}

}  // namespace
}  // namespace test
