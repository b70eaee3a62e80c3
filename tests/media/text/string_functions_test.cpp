#include "media/text/string_functions.h"

#include <gtest/gtest.h>

#include <climits>

namespace varur {
namespace {

using enum CharCodeFormat;

TEST(StringFunctions, LeaveTheLaterBytesOfACharacterAlone) {
  EXPECT_EQ(StrUprByCode(kShiftJis, "\x83\x61z"), "\x83\x61Z");
  EXPECT_EQ(StrUprByCode(kUtf8, "é表a😀b\x80z"), "é表A😀B\x80Z");
  EXPECT_EQ(StrLwrByCode(kUtf16Le, Utf16Bytes(u"A䅁Z")), Utf16Bytes(u"a䅁z"));
  EXPECT_EQ(StrLwrW(u"AÉ@["), u"aÉ@[");
  EXPECT_EQ(StrChrByCode(kShiftJis, "\x95\x5C\\", '\\'), 2U);
  EXPECT_EQ(StrChrByCode(kUtf8, "\x80x", 'x'), 1U);
  EXPECT_EQ(StrChrByCode(kUtf8, {"a\0x", 3}, 'x'), std::nullopt);
}

TEST(StringFunctions, ChangeCaseMovingOnByAtMostTwoBytesInTheOneByteCodes) {
  // Each begins with a character of three or four bytes whose later bytes are letters.
  EXPECT_EQ(StrLwrByCode(kUtf8,
                         "\xE3\x81"
                         "AB"),
            "\xE3\x81"
            "ab");
  EXPECT_EQ(StrUprByCode(kUtf8,
                         "\xF0\x9F"
                         "a\x80"
                         "b"),
            "\xF0\x9F"
            "A\x80"
            "B");
}

TEST(StringFunctions, CompareWithoutCaseAndByLengthFirst) {
  EXPECT_EQ(StrICmpW(u"abc", u"ABC"), 0);
  EXPECT_EQ(StrICmpW(u"abc", u"ABD"), -1);
  EXPECT_EQ(StrICmpW(u"ab", u"A"), 1);
  EXPECT_EQ(StrICmpW(u"z", u"_"), -1);
  EXPECT_EQ(StrICmpByCode(kShiftJis, "\x83\x61", "\x83\x41"), 1);
  // A byte that begins no character has no length, so it sorts before the end of the other text.
  EXPECT_EQ(StrICmpByCode(kUtf8, "\x80", ""), -1);
  EXPECT_EQ(StrICmpByCode(kUtf8, "a", "A\x80"), 1);
  // Two of them end the comparison, which could not move past them.
  EXPECT_EQ(StrICmpByCode(kUtf8, "\x80x", "\x80y"), 0);
}

TEST(StringFunctions, ParseNumbers) {
  for (const auto& [text, value] : {std::pair{" \t-42abc", -42},
                                    {"+x", 0},
                                    {"- 1", 0},
                                    {"99999999999", INT_MAX},
                                    {"-99999999999", INT_MIN},
                                    {"0000000000000000000012", 12}}) {
    EXPECT_EQ(StrToIntByCode(kUtf8, text), value) << text;
  }
  EXPECT_EQ(StrToInt64ByCode(kUtf16Le, Utf16Bytes(u"-18446744073709551619")), -3);
  EXPECT_EQ(StrToInt64ByCode(kAscii, std::string(255, '0')), 0);
  EXPECT_EQ(StrToInt64ByCode(kAscii, std::string(256, '0')), -1);
}

TEST(StringFunctions, WriteNumbers) {
  EXPECT_EQ(IntToStrByCode(kUtf16Le, 255, 16), Utf16Bytes(u"ff"));
  EXPECT_EQ(IntToStrW(0), u"0");
  EXPECT_EQ(IntToStrW(INT_MIN), u"-2147483648");
}

}  // namespace
}  // namespace varur
