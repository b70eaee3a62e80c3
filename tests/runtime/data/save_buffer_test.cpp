/*
 * Checks the byte layout of saved fields and the sealed file around them. One Visit function
 * describes the fields for both directions, so a buffer in writing mode emits them and one in
 * reading mode fills them. EncodeSaveFile puts a mark, the game title and the format before the
 * fields and scrambles the body; OpenSaveFile verifies all that before handing back a buffer to
 * read from.
 */
#include "runtime/data/save_buffer.h"

#include <gtest/gtest.h>

#include "runtime/data/envelope.h"

namespace kest {
namespace {

using namespace std::string_view_literals;
using Reason = SaveRefusal::Reason;

struct Sample {
  std::int16_t small = 0;
  bool flag = false;
  int narrowed = 0;
  std::string text;
  std::vector<int> list;
  int late = 77;

  friend bool operator==(const Sample&, const Sample&) = default;
};

// The order of these calls is the file layout. The last field exists only from format 130 on; with
// an older save it is skipped and keeps its default of 77.
void Visit(FieldBuffer& buffer, Sample& sample) {
  buffer(sample.small, sample.flag);
  buffer.As<std::int8_t>(sample.narrowed);
  buffer.CodedText<std::uint16_t>(sample.text);
  buffer(sample.list);
  if (buffer.Format() >= 130) buffer(sample.late);
}

const Sample kSample = {0x1234, true, -2, "ab", {5}, 6};
// In order: 0x1234 with the low byte first, the flag, -2 in one byte, the length 3 for two letters
// and their zero, the text, a count of 1, then 5 and 6 in four bytes each. The sv suffix keeps the
// embedded zeros.
constexpr auto kSampleBytes = "\x34\x12\x01\xFE\x03\0ab\0\x01\0\0\0\x05\0\0\0\x06\0\0\0"sv;

std::vector<std::byte> Bytes(std::string_view text) {
  const auto bytes = varur::AsBytes(text);
  return {bytes.begin(), bytes.end()};
}

std::optional<std::vector<std::byte>> Encode(Sample sample) {
  return EncodeSaveFile("Quest", [&](SaveBuffer& buffer) { buffer(sample); });
}

// A save of "Q" in the given format.
std::vector<std::byte> SaveOfFormat(char format, std::string_view state) {
  // The title length 2 covers Q and its zero, and the format is a 16-bit number whose high byte is
  // zero.
  return SealEnvelope(FileKind::kSave, Bytes(std::string("\x19\x02\0\0\0Q\0"sv) + format + '\0' + std::string(state)));
}

TEST(FieldBuffer, WritesAndReadsTheDocumentedBytes) {
  Sample written = kSample;
  EXPECT_EQ(WriteFields(kSaveFormat, [&](FieldBuffer& buffer) { buffer(written); }), Bytes(kSampleBytes));

  Sample read;
  FieldBuffer buffer = FieldBuffer::Read(Bytes(kSampleBytes), kSaveFormat);
  buffer(read);
  EXPECT_EQ(read, kSample);
  EXPECT_TRUE(buffer.AtEnd() && !buffer.Failed());
}

TEST(FieldBuffer, FailsAtEveryCutAndLeavesLaterFieldsAlone) {
  for (std::size_t size = 0; size < kSampleBytes.size(); ++size) {
    Sample read;
    FieldBuffer buffer = FieldBuffer::Read(Bytes(kSampleBytes.substr(0, size)), kSaveFormat);
    buffer(read);
    EXPECT_TRUE(buffer.Failed()) << size;
    // The field comes last, so no cut leaves it complete, and a failed buffer must not touch it.
    EXPECT_EQ(read.late, 77);
  }
}

TEST(FieldBuffer, AllocatesNothingForAForgedCount) {
  // Each count claims at least two thousand million strings with no bytes behind it, so it must be
  // refused before any room is reserved for them.
  for (const auto count : {"\xFF\xFF\xFF\x7F"sv, "\xFF\xFF\xFF\xFF"sv}) {
    std::vector<std::string> list;
    FieldBuffer buffer = FieldBuffer::Read(Bytes(count), kSaveFormat);
    buffer(list);
    EXPECT_TRUE(buffer.Failed());
    EXPECT_LE(list.capacity(), 1u);
  }
}

TEST(SaveFile, RefusesToWriteATextTooLongForItsLength) {
  // The stored length includes the final zero: 65534 + 1 = 65535 still fits in 16 bits, one letter
  // more does not.
  EXPECT_TRUE(Encode({.text = std::string(65534, 'x')}));
  EXPECT_FALSE(Encode({.text = std::string(65535, 'x')}));
}

TEST(SaveFile, HidesTheMarkTitleAndFormatBehindItsHeader) {
  std::vector<std::byte> file = *Encode(kSample);
  EXPECT_FALSE(varur::AsText(file).contains("Quest"));

  const auto body = std::span(file).subspan(20);
  // Scrambling a second time with the number stored at offset 16 restores the plain bytes, which
  // begin after the 20-byte header.
  ScrambleDataBuffer(body, varur::LoadLittleEndian<std::uint32_t>(&file[16]));
  EXPECT_EQ(varur::AsText(body), std::string("\x19\x06\0\0\0Quest\0\x8C\0"sv) + std::string(kSampleBytes));
}

TEST(SaveFile, NoticesAnyChangedByteAndAnyCut) {
  const std::vector<std::byte> file = *Encode(kSample);
  ASSERT_TRUE(OpenSaveFile(file, "Quest"));
  for (std::size_t i = 0; i < file.size(); ++i) {
    std::vector<std::byte> changed = file;
    changed[i] ^= std::byte{0x10};
    EXPECT_FALSE(OpenSaveFile(changed, "Quest")) << i;
    EXPECT_EQ(OpenSaveFile(std::span(file).first(i), "Quest").error().reason, Reason::kBroken) << i;
  }
}

TEST(SaveFile, TellsAnotherGameFromANewerFormat) {
  const auto other = OpenSaveFile(*Encode(kSample), "Other");
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error().reason, Reason::kAnotherGame);
  EXPECT_EQ(other.error().gameTitle, "Quest");
  // 0x8D is 141, one above the current format 140 (0x8C). The title matches and no state follows,
  // so the format is refused before any field is read.
  EXPECT_EQ(OpenSaveFile(SaveOfFormat('\x8D', ""), "Q").error().reason, Reason::kNewerFormat);
}

TEST(SaveFile, UpgradesTheTextsOfOldFormatsOnly) {
  const auto textIn = [](char format) {
    Sample read;
    auto buffer = OpenSaveFile(SaveOfFormat(format, kSampleBytes), "Q",
                               [](std::string_view text) { return std::string(text) + "!"; });
    (*buffer)(read);
    // Both formats are below 130, so the 6 at the end of the bytes is never read into the field.
    EXPECT_EQ(read.late, 77);
    return read.text;
  };
  // The text conversion applies up to format 124; from 125 on the text is taken as stored.
  EXPECT_EQ(textIn(124), "ab!");
  EXPECT_EQ(textIn(125), "ab");
}

}  // namespace
}  // namespace kest
