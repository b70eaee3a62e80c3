/*
 * Checks conversion between character codes against literal bytes, through whole strings, single
 * characters and fixed-size fields. Two outcomes are kept apart: a character the destination lacks
 * is dropped and reading goes on, while a malformed one ends the text and leaves what came before
 * it. The last test works on the current code, which calls without a code argument use, and sets
 * it back to Shift_JIS when done.
 */
#include "media/text/convert.h"

#include <gmock/gmock.h>

namespace varur {
namespace {

using namespace std::literals;
using enum CharCodeFormat;

// As source or as destination, this value must make a conversion give empty text.
constexpr auto kNoCode = static_cast<CharCodeFormat>(437);

// Literals with zero bytes need the sv suffix, since a plain literal would end at the first zero.
TEST(Convert, CarriesTextToAndFromEveryCode) {
  const struct {
    CharCodeFormat code;
    std::u16string_view text;
    std::string_view bytes;
  } cases[] = {
      {kShiftJis, u"a表ｱ", "a\x95\x5C\xB1"},
      {kGb2312, u"a中", "a\xD6\xD0"},
      {kUhc, u"a한", "a\xC7\xD1"},
      {kBig5, u"a中", "a\xA4\xA4"},
      {kWindows1252, u"aé€", "a\xE9\x80"},
      {kIso8859_15, u"aœ€", "a\xBD\xA4"},
      {kAscii, u"aé", "a\xE9"},
      {kUtf16Le, u"a😀", "a\0\x3D\xD8\x00\xDE"sv},
      {kUtf16Be, u"a😀", "\0a\xD8\x3D\xDE\x00"sv},
      {kUtf32Le, u"a😀", "a\0\0\0\x00\xF6\x01\0"sv},
      {kUtf32Be, u"a😀", "\0\0\0a\0\x01\xF6\x00"sv},
      {kUtf8, u"aé表😀", "a\xC3\xA9\xE8\xA1\xA8\xF0\x9F\x98\x80"},
  };
  for (const auto& [code, text, bytes] : cases) {
    SCOPED_TRACE(static_cast<int>(code));
    EXPECT_EQ(FromUtf16(text, code), bytes);
    EXPECT_EQ(ToUtf16(bytes, code), text);
    EXPECT_EQ(ConvertStringCode(bytes, code, kUtf8), Utf16ToUtf8(text));
  }
}

TEST(Convert, DropsWhatTheDestinationLacks) {
  EXPECT_EQ(FromUtf16(u"a😀한b", kShiftJis), "ab");
  EXPECT_EQ(FromUtf16(u"a表b", kAscii), "ab");
  // These five bytes are well formed but encode 0x200000, above the last code point 0x10FFFF, so
  // they are dropped and the z after them is still read.
  EXPECT_EQ(Utf8ToUtf16("a\xF8\x88\x80\x80\x80z"), u"az");
  EXPECT_EQ(ConvertStringCode("abc", kNoCode, kUtf8), "");
  EXPECT_EQ(ConvertStringCode("abc", kUtf8, kNoCode), "");
  // A single character keeps its native value on the way to ASCII; a text goes by Unicode.
  EXPECT_EQ(MapCharCode(0xB1, kShiftJis, kAscii), 0xB1U);
  EXPECT_EQ(ConvertStringCode("\xB1", kShiftJis, kAscii), "");
}

TEST(Convert, WritesTheHighestOfSeveralNativeValues) {
  EXPECT_EQ(MapCharCode(0x8754, kShiftJis, kUtf8), U'Ⅰ');
  EXPECT_EQ(MapCharCode(U'Ⅰ', kUtf8, kShiftJis), 0xFA4AU);
  EXPECT_EQ(MapCharCode(U'¤', kUtf8, kIso8859_15), 0xA4U);
  // Both 0x80 and 0xA4 read as the euro sign in this code, and writing it gives 0xA4, the higher
  // one.
  EXPECT_EQ(MapCharCode(0x80, kIso8859_15, kUtf8), U'€');
}

TEST(Convert, StopsAtMalformedOverlongAndCutOffCharacters) {
  // C0 AE, E0 80 AF and F0 8F BF BF spell values that fit in fewer bytes, so they count as
  // malformed.
  for (const std::string_view text : {"a\x80z"sv, "a\xFEz"sv, "a\0z"sv, "a\xC0\xAEz"sv, "a\xE0\x80\xAFz"sv,
                                      "a\xF0\x8F\xBF\xBFz"sv, "a\xE8\xA1"sv, "a\xE8\0zz"sv}) {
    EXPECT_EQ(Utf8ToUtf16(text), u"a");
    EXPECT_EQ(CountCharsByCode(text, kUtf8), 1U);
  }
  EXPECT_EQ(ToUtf16("a\x95\0z"sv, kShiftJis), u"a");
  EXPECT_EQ(ToUtf16("a\x95", kShiftJis), u"a");
  for (const std::u16string_view text : {u"a\xD83D"sv, u"a\xD83D\0z"sv}) {
    EXPECT_EQ(Utf16ToUtf8(text), "a");
    EXPECT_EQ(FromUtf16(text, kShiftJis), "a");
  }
}

TEST(Convert, FillsAFixedFieldWithWhatFits) {
  const auto fill = [](std::string_view text, CharCodeFormat from, std::size_t size, CharCodeFormat to) {
    // The filler shows that bytes past the returned count stay untouched.
    std::string field(size, '#');
    const std::size_t written = ConvertStringCode(text, from, field, to);
    EXPECT_EQ(field.substr(written), std::string(size - written, '#'));
    return field.substr(0, written);
  };
  // The count includes the terminator: three characters and a zero, four bytes each, make 16.
  EXPECT_EQ(fill("abc", kUtf8, 20, kUtf32Be).size(), 16U);
  EXPECT_EQ(fill("abc", kUtf8, 1, kUtf16Le), "");
  EXPECT_EQ(fill(Utf16Bytes(u"abc"), kUtf16Le, 5, kUtf16Le), "a\0\0\0"sv);
  // With the terminator, é would need a fourth byte, so it is skipped and b still fits. From
  // Windows-1252, in the next case, the text ends at é instead.
  EXPECT_EQ(fill(Utf16Bytes(u"aéb"), kUtf16Le, 3, kUtf8), "ab\0"sv);
  EXPECT_EQ(fill("a\xE9z", kWindows1252, 3, kUtf8), "a\0"sv);
}

TEST(CharCode, FindsCharactersByIndex) {
  EXPECT_EQ(CharOffsetAt("a表b", kUtf8, 2), 4U);
  // The index just past the last character gives the end of the text, and one further gives
  // nothing.
  EXPECT_EQ(CharOffsetAt("a表b", kUtf8, 3), 5U);
  EXPECT_EQ(CharOffsetAt("a表b", kUtf8, 4), std::nullopt);
  EXPECT_EQ(DecodeToCodeArray("a\x95\x5C", kShiftJis), U"a\x955C");
  EXPECT_EQ(WriteCharCode(0x7FFFFFFF, kUtf8).View(), "\xFD\xBF\xBF\xBF\xBF\xBF");
  EXPECT_EQ(WriteCharCode(0x80000000, kUtf8).size, 0U);
}

TEST(CurrentCode, StartsAsShiftJisOnAWesternSystemAndKeepsTheLastCharacterSet) {
  // Expects the starting value, so a test that ran earlier in the same process and left another
  // code set would break this.
  EXPECT_EQ(CurrentCharCode(), kShiftJis);
  EXPECT_EQ(GetCharSetNumber(), CharSet::kShiftJis);
  SetCurrentCharCode(kUtf8);
  EXPECT_EQ(ToUtf16("表"), u"表");
  SetCurrentCharCode(kUtf16Le);
  EXPECT_EQ(GetCharSetNumber(), CharSet::kUtf8);
  SetCurrentCharCode(kShiftJis);
}

}  // namespace
}  // namespace varur
