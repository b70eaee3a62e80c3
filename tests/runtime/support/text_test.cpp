/*
 * Converts text between UTF-8, wide text and the legacy code pages, and checks the operations on
 * compiled text. In compiled text a byte 1 opens a chunk and the next byte gives its length, which
 * counts itself but not the 1. The code page is chosen by a process-wide index, so the test that
 * changes it holds the process state.
 */
#include <gtest/gtest.h>

#include <climits>

#include "media/base/bytes.h"
#include "runtime/support/text_chunks.h"
#include "runtime/support/text_encoding.h"
#include "runtime/support/text_operations.h"
#include "support/runtime_doubles/scoped_process_state.h"

namespace kest {
namespace {

TEST(TextEncoding, EachLanguageHasItsCodePage) {
  const test::ScopedProcessState state;
  const std::tuple<int, const char*, const char*> cases[] = {
      {0, "あ", "\x82\xA0"}, {1, "ｱ", "\xB1"}, {2, "가", "\xB0\xA1"}, {3, "中", "\xA4\xA4"}, {4, "中", "\xD6\xD0"},
      {5, "€", "\x80"},      {6, "ü", "\xFC"}, {7, "あ", "\x82\xA0"}, {-1, "", ""}};
  for (const auto& [row, utf8, legacy] : cases) {
    SetTextEncodingIndex(row);
    EXPECT_EQ(Utf8ToLocaleText(utf8), legacy) << row;
    EXPECT_EQ(LocaleTextToUtf8(legacy), utf8) << row;
  }
}

TEST(TextEncoding, WideTextKeepsEveryPlaneAndLosesItsByteOrderMark) {
  EXPECT_EQ(Utf8ToWide("aあ😀"), u"aあ😀");
  EXPECT_EQ(WideToUtf8(u"aあ😀"), "aあ😀");
  EXPECT_EQ(WideToLocaleText(u"\uFEFFa", "x.65001"), "a");
  // A byte order mark with nothing behind it is kept.
  EXPECT_EQ(WideToLocaleText(u"\uFEFF", "x.65001"), "\xEF\xBB\xBF");
}

TEST(TextEncoding, ChunksPassThroughUnlessTheirLengthIsImpossible) {
  // The chunk 1, 3, 5, B1 keeps its B1, while the B1 on either side becomes ｱ.
  EXPECT_EQ(LocaleTextToUtf8Chunked("\xB1\1\3\5\xB1\xB1\1"), "ｱ\1\3\5\xB1ｱ\1");
  // Length 2 is too short here and 16 runs past the end, so both B1 bytes are converted.
  EXPECT_EQ(LocaleTextToUtf8Chunked("\1\2\xB1\1\x10\xB1"), "\1\2ｱ\1\x10ｱ");
}

TEST(TextEncoding, ValidatesUtf8Framing) {
  // Only the framing counts, so the overlong C0 80 passes.
  for (const char* text : {"", "a\xC3\xA9", "あ😀", "\xC0\x80"}) EXPECT_TRUE(IsValidUtf8(text)) << text;
  // A zero byte ends the check before the stray 80.
  EXPECT_TRUE(IsValidUtf8(std::string_view("a\0\x80", 3)));
  EXPECT_FALSE(IsValidUtf8(std::string_view("\xC3\0", 2)));
  for (const char* text : {"\xC3", "\xC3z", "\x80", "\xC3\xA9\xA9", "\xE3\xC3\xA9", "\xF8\x80\x80\x80\x80"}) {
    EXPECT_FALSE(IsValidUtf8(text)) << text;
  }
}

// Of a cut or malformed three-byte form its third byte, or the end, decides.
TEST(TextEncoding, CountsHalfWidthUnits) {
  const std::pair<const char*, int> cases[] = {
      {"abc", 3},    {"あ", 2},       {"ü😀", 4},   {"\uFF65", 2},       {"\uFF66", 1},   {"\uFFDF", 1},
      {"\uFFE0", 2}, {"a\tb\x80", 2}, {"a\xE3", 3}, {"\xEF\xBF\x41", 2}, {"\xEF\xBF", 2}, {"\xEF\xBE\x41", 1}};
  for (const auto& [text, width] : cases) EXPECT_EQ(CountTextWidth(text), width) << text;
}

TEST(TextChunks, ShortSearchesSkipChunks) {
  const std::string_view text = "a\1\3\2,,bcd,";
  EXPECT_EQ(FindInCompiledText(text, ","), 5u);
  EXPECT_EQ(FindInCompiledText(text, ",", 6), 9u);
  // This longer search does look inside chunks: its first comma, at 4, is chunk content.
  EXPECT_EQ(FindInCompiledText(text, ",,bc"), 4u);
  EXPECT_EQ(FindInCompiledText(text, "\1\3"), 1u);
  EXPECT_EQ(FindInCompiledText(text, ""), text.npos);
  EXPECT_EQ(FindInCompiledText("\1\x7F,", ","), text.npos);
}

TEST(TextChunks, PlainTextIsWhatThePlayerReads) {
  // After octal 11 the base stays and the reading goes; after 27 and 42 the text up to the bracket
  // goes, and an unclosed 27 drops the rest.
  const std::pair<const char*, const char*> cases[] = {{"x\1\2\1\1\2\11base,reading]y", "x\\basey"},
                                                       {"p\1\2\27one.png]q\1\2\42two.png]r", "pqr"},
                                                       {"p\1\3\4\1q", "pq"},
                                                       {"\1\2\11base", "base"},
                                                       {"p\1\2\27unclosed", "p"},
                                                       {"p\1", "p"}};
  for (const auto& [compiled, plain] : cases) EXPECT_EQ(CompiledTextToPlain(compiled), plain);
}

TEST(TextOperations, Base64PadsEveryLength) {
  const std::pair<std::string_view, const char*> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF\xFE", "+//+"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(EncodeBase64(varur::AsBytes(bytes)), text);
}

// A space becomes +, so a real + must be escaped.
TEST(TextOperations, UrlEncodingKeepsPairs) { EXPECT_EQ(UrlEncode("a b&Z9=ü*~+/-._"), "a+b&Z9=%C3%BC*%7E%2B%2F-._"); }

TEST(TextOperations, ReplacingAlwaysEnds) {
  // The search goes on behind the inserted text; otherwise each new a would be replaced again
  // without end.
  EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

TEST(TextOperations, NumbersStopAtTheLimits) {
  EXPECT_EQ(TextToInt(" -12x"), -12);
  EXPECT_EQ(TextToInt("99999999999999999999"), INT_MAX);
}

}  // namespace
}  // namespace kest
