/*
 * Checks how single frame headers are measured, and how a scan over a file picks out the run of
 * frames that one decoder can play. The files are built in memory from frames whose headers are
 * real and whose contents are filler, since the scan needs nothing beyond the headers.
 */
#include "media/audio/decoders/mp3_scan.h"

#include <gtest/gtest.h>

#include <string>

#include "media/base/bytes.h"

namespace varur {
namespace {

using namespace std::string_literals;

// Layer III at 128 kbit/s.
const std::string k44100 = "\xFF\xFB\x90\x00"s + std::string(417 - 4, 'x');
// A frame has 144 * 128000 / rate bytes: 576 here, and 417.9 cut to 417 at 44100.
const std::string k32000 = "\xFF\xFB\x98\x00"s + std::string(576 - 4, 'x');
const std::string kMono = "\xFF\xFB\x90\xC0"s + std::string(417 - 4, 'x');
// All sync bits are set, but the other fields hold reserved values.
const std::string kInvalid = "\xFF\xFF\xFF\xFF";

TEST(Mp3Scan, MeasuresFramesOfEveryVersionAndLayer) {
  struct Case {
    std::uint32_t header;
    int rate, samples, bytes;
  };
  // The first and third headers have the padding bit, which adds one byte in Layer III but four in
  // Layer I: 17 * 4 + 4 = 72.
  for (const auto [header, rate, samples, bytes] : {Case{0xFFFB9200, 44100, 1152, 418},
                                                    {0xFFFDE400, 48000, 1152, 1152},
                                                    {0xFFFF2200, 44100, 384, 72},
                                                    {0xFFF38000, 22050, 576, 208},
                                                    {0xFFF58400, 24000, 1152, 384},
                                                    {0xFFE318C0, 8000, 576, 72}}) {
    const Mp3FrameHeader frame = ParseMp3FrameHeader(header).value();
    EXPECT_EQ(std::tuple(frame.rate, frame.samples, frame.bytes), std::tuple(rate, samples, bytes)) << header;
  }
  // One field is wrong in each: the sync, the version, the layer, the bit rate twice, and the
  // sample rate.
  for (const std::uint32_t header : {0xFF7B9000, 0xFFEB9000, 0xFFF99000, 0xFFFBF000, 0xFFFB0000, 0xFFFB9C00})
    EXPECT_FALSE(ParseMp3FrameHeader(header)) << header;
}

TEST(Mp3Scan, FindsTheFramesBetweenTagsAndJunk) {
  const std::string two = k44100 + k44100;
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"junk\xFF ", "more junk"},
      {"ID3\4\0\x10\0\0\0\4"s + kInvalid + "3DI..." + kInvalid, "TAG" + kInvalid + std::string(121, ' ')},
      {k32000 + k32000, ""},
  };
  for (const auto& [before, after] : cases) {
    const std::string file = before + two + after;
    const Mp3Layout layout = ScanMp3(AsBytes(file)).value();
    EXPECT_EQ(AsText(layout.data), two);
    EXPECT_EQ(layout.samples, 2 * 1152);
  }
  // The second frame lacks its end, yet its bytes are kept.
  const std::string cutOff = two.substr(0, 500);
  EXPECT_EQ(ScanMp3(AsBytes(cutOff))->data.size(), 500u);
}

TEST(Mp3Scan, RefusesWhatOneCodecCannotPlay) {
  for (const std::string& file :
       {k44100 + k32000, k44100 + kMono, k44100 + kInvalid, "no frame"s, "ID3\3\0\0\x7F\0\0\0"s})
    EXPECT_FALSE(ScanMp3(AsBytes(file)));
}

}  // namespace
}  // namespace varur
