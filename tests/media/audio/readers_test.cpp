/*
 * Checks how sound files are opened and read: WAVE chunks and formats, seeking, Vorbis comments
 * and chains, and loop areas kept in a text beside the sound. Most WAVE cases are put together
 * from chunks, with single fields overwritten to reach one rule at a time, and then go through
 * OpenSound, which yields a converter or nothing. Format, length, loop area and samples are asked
 * of that converter. The loop text is parsed directly from bytes, with no sound involved.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "decoding.h"
#include "media/audio/loop_text.h"
#include "media/base/bytes.h"

namespace varur {
namespace {

using namespace test;
using testing::ElementsAre;
using namespace std::string_view_literals;

template <typename T = std::int16_t>
FileBytes Chunk(std::string_view tag, const std::vector<T>& values) {
  return RiffChunk(tag, std::as_bytes(std::span(values)));
}

// Works on a copy, so the shared chunks stay as they are. The type of the value decides how many
// bytes are overwritten: a plain -1 covers four, a uint16_t two. Offsets count from the chunk's
// tag, so 4 is its size, 20 the block size and 22 the bits.
FileBytes Patched(FileBytes bytes, std::size_t offset, auto value) {
  StoreLittleEndian(&bytes[offset], value);
  return bytes;
}

const FileBytes kMono = FormatChunk(1, 1, 8000, 16);
const FileBytes kData = Chunk("data", {1, 2, 3});

TEST(WaveReader, FindsItsChunksAndTheLoopAreaWhereverTheyLie) {
  // Three bytes are an odd size, after which RIFF puts a padding byte. A reader that did not skip
  // it would miss every chunk that follows.
  const FileBytes odd = Chunk<char>("LIST", {1, 2, 3});
  const FileBytes loop = SampleLoopChunk(1, 2);
  // Holds 64-bit sizes as pairs of words, low word first. The 6 is the size of the data: three
  // samples of two bytes.
  const FileBytes sizes = Chunk<std::uint32_t>("ds64", {0, 0, 6, 0, 0, 0, 0});
  // All bits set in the size. In the RF64 case the ds64 chunk gives the real one, so the loop
  // chunk after the data is still found. In the plain file the data reaches to the end.
  const FileBytes unsized = Patched(kData, 4, -1);
  const std::pair<FileBytes, bool> cases[] = {
      {WaveFileOf({odd, kMono, odd, kData, odd, loop}), true},
      {WaveFileOf({loop, kMono, kData}), true},
      {WaveFileOf({sizes, kMono, unsized, loop}, "RF64"), true},
      {WaveFileOf({kMono, kData, Chunk("smpl", Samples(29))}), false},
      {WaveFileOf({kMono, unsized}), false},
      {WaveFileOf({Patched(kMono, 22, std::uint16_t{0}), kData}), false},  // The block size gives the bits.
  };
  for (const auto& [file, loops] : cases) {
    auto converter = OpenSound(file);
    ASSERT_TRUE(converter);
    EXPECT_EQ(converter->Format(), (WaveFormat{1, 8000, 16}));
    EXPECT_EQ(converter->TotalFrames(), 3);
    EXPECT_EQ(converter->StoredLoopArea(), loops ? std::optional(LoopArea{1, 2}) : std::nullopt);
    EXPECT_THAT(ReadSamples(*converter), ElementsAre(1, 2, 3));
  }
}

TEST(WaveReader, RefusesWhatTheMixerCouldNotRead) {
  // Among these are a 64-bit float, a size of -1, a block of 5 bytes where two 16-bit channels
  // need 4, a format chunk of only four bytes, and no format chunk at all.
  const FileBytes formats[] = {
      FormatChunk(1, 0, 8000, 16), FormatChunk(1, 1, 0, 16),
      FormatChunk(1, 1, -1, 16),   FormatChunk(1, 1, 8000, 0),
      FormatChunk(3, 1, 8000, 64), FormatChunk(2, 1, 8000, 16),
      Patched(kMono, 4, -1),       Patched(FormatChunk(1, 2, 8000, 16), 20, short{5}),
      Chunk("fmt ", {1, 1}),       FileBytes(),
  };
  for (const FileBytes& format : formats) EXPECT_FALSE(OpenSound(WaveFileOf({format, kData}))) << &format - formats;
  EXPECT_FALSE(OpenSound(WaveFileOf({kMono})));
  // RF64 without its ds64 chunk is refused, even though the data chunk here has a usable size.
  EXPECT_FALSE(OpenSound(WaveFileOf({kMono, kData}, "RF64")));
}

TEST(WaveReader, HandsOnIntegersOfEveryWidthAsTheyAre) {
  const FileBytes data = Chunk<std::uint8_t>("data", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  for (const int bits : {8, 16, 24, 32}) {
    const FileBytes file = WaveFileOf({FormatChunk(1, 1, 8000, bits), data});
    auto converter = OpenSound(file).value();
    EXPECT_EQ(converter.Format(), (WaveFormat{1, 8000, bits})) << bits;
    // Twelve bytes are 96 bits, which makes 12, 6, 4 or 3 frames.
    EXPECT_EQ(converter.TotalFrames(), 96 / bits) << bits;
    // The bytes are compared in pairs whatever the width, low byte first, so 1 and 2 read 0x0201.
    // Any conversion on the way would change them.
    EXPECT_EQ(AsSamples(converter.ConvertWholeSound()->data),
              (Samples{0x0201, 0x0403, 0x0605, 0x0807, 0x0A09, 0x0C0B}));
  }
}

TEST(WaveReader, NarrowsFloats) {
  const FileBytes file = WaveFileOf({FormatChunk(3, 2, 8000, 32), Chunk<float>("data", {0.5, 1, -1, -9, NAN, 1e30f})});
  auto converter = OpenSound(file).value();
  EXPECT_EQ(converter.TotalFrames(), 3);
  // 0.5 * 32768 = 16384. Values out of range are clamped at both ends, and NaN becomes 0.
  EXPECT_THAT(ReadSamples(converter), ElementsAre(16384, 32767, -32768, -32768, 0, 32767));
}

TEST(SoundConverter, IgnoresASeekOfUnderSixteenBytes) {
  const FileBytes file = MakeWaveFile(Samples{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 8000);
  auto converter = OpenSound(file).value();
  ReadSamples(converter);
  // Reading has left the converter at frame 10. Frame 4 is 6 frames or 12 bytes away, so nothing
  // moves; frame 2 below is 16 bytes away and is reached.
  converter.Seek(4);
  EXPECT_TRUE(converter.IsAtEnd());
  converter.Seek(2);
  EXPECT_THAT(ReadSamples(converter, 2), ElementsAre(2, 3));
  // A target beyond the end is not an error, but nothing is left to read.
  converter.Seek(1000);
  EXPECT_THAT(ReadSamples(converter), ElementsAre());
}

TEST(SoundConverter, SkipsTheMaskedReaders) {
  const FileBytes file = MakeWaveFile(Samples(4), 8000);
  EXPECT_TRUE(SoundConverter::Open(OpenMemoryStream(file), OnlySoundReader(SoundReaderKind::kWave)));
  EXPECT_FALSE(SoundConverter::Open(OpenMemoryStream(file), OnlySoundReader(SoundReaderKind::kVorbis)));
}

TEST(VorbisReader, TakesTheLoopAreaFromTheComments) {
  constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
  // The last LOOPSTART wins, and a space and a plus before the number are allowed: 1000 + 500 =
  // 1500. A start alone loops to the end of the 2000 frames, a length alone begins at 0. A length
  // too large for 64 bits ends at the largest value instead of overflowing.
  const std::pair<std::vector<std::string>, std::optional<LoopArea>> cases[] = {
      {{"LOOPSTART=7", "LOOPLENGTH= +500", "LOOPSTART=1000"}, LoopArea{1000, 1500}},
      {{"LOOPSTART=1000"}, LoopArea{1000, 2000}},
      {{"LOOPLENGTH=500"}, LoopArea{0, 500}},
      {{"LOOPSTART=5", "LOOPLENGTH=99999999999999999999"}, LoopArea{5, kLargest}},
      {{"LOOPLENGTH=0", "loopstart=5"}, std::nullopt},
      {{"LOOPSTART=-5"}, std::nullopt},
  };
  for (const auto& [comments, area] : cases)
    EXPECT_EQ(OpenSound(EncodeVorbis(Samples(2000), 22050, 1, comments))->StoredLoopArea(), area) << comments[0];
}

TEST(VorbisReader, EndsAChainWhereItsFormatChanges) {
  ByteWriter chain;
  chain.Append(EncodeVorbis(Samples(3000), 22050, 1, {}, 1));
  chain.Append(EncodeVorbis(Samples(2000), 22050, 1, {}, 2));
  // Two channels instead of one end the sound here, so only 3000 + 2000 frames count. The
  // announced total and the frames really read must agree on that.
  chain.Append(EncodeVorbis(Samples(8000), 22050, 2, {}, 3));
  const FileBytes file = chain.Release();
  auto converter = OpenSound(file).value();
  EXPECT_EQ(converter.TotalFrames(), 5000);
  EXPECT_EQ(ReadSamples(converter).size(), 5000u);
}

TEST(LoopText, IsFoundBesideTheSound) {
  // Only the last extension is replaced; the earlier dot belongs to the name.
  EXPECT_EQ(LoopTextPath(u"a.b.ogg"), u"a.b_loop.txt");
  EXPECT_EQ(LoopTextPath(u"noext"), u"noext_loop.txt");
}

TEST(LoopText, Grammar) {
  // The tags are well formed but start at byte 240 and end at 261. Finding nothing shows that only
  // the beginning of a text is searched.
  const std::string late = std::string(240, ' ') + "LOOPSTART=1 LOOPEND=2";
  // LOOPLENGTH is added to the start, 44100 + 88200 = 132300, while LOOPEND is taken as it is. The
  // sign in "= -1" is passed over, which leaves 1. Unlike in Vorbis comments, a start alone gives
  // no area. The UTF-16 texts need the sv suffix, as they would otherwise end at their first zero
  // byte, and \0003 is a zero byte followed by the digit 3, since an octal escape takes at most
  // three digits.
  const std::pair<std::string_view, std::optional<LoopArea>> cases[] = {
      {"LOOPSTART=44100\r\nLOOPLENGTH=88200", LoopArea{44100, 132300}},
      {"\xEF\xBB\xBF# LOOPSTART = -1 ; LOOPEND = 2", LoopArea{1, 2}},
      {"\x83\x4C LOOPSTART=1 LOOPEND=2", LoopArea{1, 2}},  // The second byte of a Shift-JIS letter is no "L".
      {"\xFF\xFEL\0O\0O\0P\0S\0T\0A\0R\0T\0=\0003\0L\0O\0O\0P\0E\0N\0D\0=\0004\0"sv, LoopArea{3, 4}},
      {"\xFE\xFF\0L\0O\0O\0P\0S\0T\0A\0R\0T\0=\0003\0L\0O\0O\0P\0E\0N\0D\0=\0004"sv, LoopArea{3, 4}},
      {"LOOPSTART=100 LOOPEND=50", std::nullopt},
      {"LOOP START=1 LOOPEND=5", std::nullopt},
      {"List LOOPSTART=1 LOOPEND=5", std::nullopt},
      {"LOOPSTART=1 LOOPEND 5", std::nullopt},
      {"LOOPSTART=1", std::nullopt},
      {late, std::nullopt},
  };
  for (const auto& [text, area] : cases) EXPECT_EQ(ParseLoopText(AsBytes(text)), area) << text;
}

}  // namespace
}  // namespace varur
