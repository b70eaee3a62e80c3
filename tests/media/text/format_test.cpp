/*
 * Pins down the output of a printf-like formatter and the values read by its scanf-like
 * counterpart. Tables of cases run through a narrow and a wide format and must agree, so a change
 * to one width shows up against the other. Tests whose result depends on the code of narrow text
 * first set the current code, which all of them share. The limit tests pass a maximum length to
 * FormatList, and the scan tests check both the stored values and the returned count.
 */
#include "media/text/format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "media/text/convert.h"
#include "media/text/current_code.h"
#include "media/text/scan.h"

namespace varur {
namespace {

struct Case {
  std::string_view format;
  FormatArgument argument;
  std::string_view expected;
};

// The wide result is turned back into UTF-8, so one expected string serves both widths.
void ExpectInBothWidths(std::initializer_list<Case> cases) {
  for (const auto& [format, argument, expected] : cases) {
    EXPECT_EQ(Format(format, argument), expected) << format;
    EXPECT_EQ(Utf16ToUtf8(Format(Utf8ToUtf16(format), argument)), expected) << format;
  }
}

// Some results differ from standard C: zero with a precision of 0 still prints a digit, and %#x
// puts 0x before zero. A precision turns zero padding off, so %06.3d pads -007 with spaces. Sizes
// cut the value first: %hd keeps the low 16 bits of 0x1FFFF, which are -1, and %ld keeps 32.
TEST(Format, Integers) {
  ExpectInBothWidths({{"%5d", 42, "   42"},
                      {"%-05d|", 42, "42   |"},
                      {"%05d", -42, "-0042"},
                      {"%+d", 5, "+5"},
                      {"% i", 5, " 5"},
                      {"%.0d", 0, "0"},
                      {"%06.3d", -7, "  -007"},
                      {"%#x", 0, "0x0"},
                      {"%#06X", 171, "0X00AB"},
                      {"%#o", 8, "010"},
                      {"%p", 255, "000000FF"},
                      {"%u", -1, "4294967295"},
                      {"%hd", 0x1FFFF, "-1"},
                      {"%ld", 0x100000002, "2"},
                      {"%lld", LLONG_MIN, "-9223372036854775808"},
                      {"%I64x", -1, "ffffffffffffffff"}});
}

TEST(Format, FloatsRoundHalvesDown) {
  ExpectInBothWidths({{"%f", 1.0, "1.000000"},
                      {"%.2f", 0.125, "0.12"},
                      {"%.2f", 0.126, "0.13"},
                      {"%.0f", 2.5, "2"},
                      {"%#.f", 2.0, "2."},
                      {"%.1f", 99.96, "100.0"},
                      {"%08.2f", -1.5, "-0001.50"},
                      {"%e", 100.0, "1.000000e+002"},
                      {"%.1E", 0.00999, "1.0E-002"},
                      {"%e", 0.0, "0.000000e+000"},
                      {"%g", 0.5, "0.5"},
                      {"%g", 100000.0, "100000"},
                      {"%G", 1000000.0, "1E+006"},
                      {"%g", 0.1234567, "0.123457"},
                      {"%g", 0.0023, "0.0023"},
                      {"%g", 0.000025, "2.5e-005"},
                      {"%#g", 1.0, "1.00000"},
                      {"%g", 0.0, "0"},
                      {"%.2a", 10.5, "0x1.50p+3"},
                      {"%.1A", 0.421875, "0x1.BP-2"},
                      {"%.0e", DBL_MAX, "1e+308"}});
  // 1e300 has 301 digits before the point, so neither a long number nor a large precision may be
  // cut.
  EXPECT_EQ(Format("%.2000f", 1e300).size(), 301 + 1 + 2000U);
}

TEST(Format, SpellsSpecialValues) {
  ExpectInBothWidths({{"%f", INFINITY, "1.#INF00"},
                      {"%f", -INFINITY, "-1.#INF00"},
                      {"%.2f", NAN, "1.#R"},
                      {"%+f", -NAN, "1.#QNAN0"},
                      {"%.0f", NAN, "1"},
                      {"%e", INFINITY, "1.#INF00e+000"},
                      {"%g", INFINITY, "1.#INF"},
                      {"%.4g", NAN, "1.#QO"},
                      {"%.1a", INFINITY, "0x1.$p+0"}});
}

// A directive that breaks off loses what was read of it, and the rest is plain text: %5-d leaves
// -d. %n and %Z print nothing and take no argument, so the 7 reaches %d. Missing arguments read as
// zero or as empty text, and a null string prints nothing, not even its padding.
TEST(Format, TextAndOddDirectives) {
  ExpectInBothWidths({{"%5s", "ab", "   ab"},
                      {"%-4.2S|", u"abc", "ab  |"},
                      {"%03c", 'x', "00x"},
                      {"a%5sb", static_cast<const char*>(nullptr), "ab"},
                      {"%n%Z%d", 7, "7"},
                      {"100%%", 0, "100%"},
                      {"%y", 0, "y"},
                      {"%5-d", 0, "-d"},
                      {"%l5d", 0, "5d"},
                      {"%.1.d", 0, ".d"},
                      {"a%", 0, "a"},
                      {"%d %d%s", 1, "1 0"}});
  // Each star takes an argument ahead of the value: width 6, then precision 1.
  EXPECT_EQ(Format("%*.*f", 6, 1, 2.0), "   2.0");
}

TEST(Format, ConvertsArgumentsToTheCodeOfTheFormat) {
  SetCurrentCharCode(CharCodeFormat::kShiftJis);
  // %s takes wide text here, so the type of the argument decides how it is read, not the case of
  // the letter.
  EXPECT_EQ(Format("\x95\x5C%s%C", u"表", u'表'), "\x95\x5C\x95\x5C\x95\x5C");
  EXPECT_EQ(Format(u"%s%c", "\x95\x5C", u'表'), u"表表");
}

// A character argument is taken as one unit of its own code, carried over to the code of the format.
TEST(Format, MapsACharacterIntoTheCodeOfTheFormat) {
  const CharCodeFormat before = CurrentCharCode();
  SetCurrentCharCode(CharCodeFormat::kUtf8);
  EXPECT_EQ(Format("%c", 0xE9), "\xC3\xA9");
  EXPECT_EQ(Format("%c|%3c", 0x1E9, 'x'), "\xC3\xA9|  x");  // Only the unit's low eight bits count.
  EXPECT_EQ(Format("%C", u'あ'), "\xE3\x81\x82");
  EXPECT_EQ(Format(u"%C", 0xE9), u"\u00E9");
  // A plain integer has no code of its own, so the letter decides: %c reads it in the width of the
  // format and %C in the other. This one is a wide unit, and its low 16 bits are 0xFF71.
  EXPECT_EQ(Format(u"%c", 0x1FF71), u"\uFF71");
  SetCurrentCharCode(CharCodeFormat::kShiftJis);
  EXPECT_EQ(Format("%c", 0xB1), "\xB1");
  EXPECT_EQ(Format(u"%C", 0xB1), u"\uFF71");  // The half-width katakana.
  EXPECT_EQ(Format("%C", u'ｱ'), "\xB1");
  SetCurrentCharCode(before);
}

// The format is read as characters up to the first unit that cannot begin one.
TEST(Format, EndsWhereTheFormatStopsBeingText) {
  const CharCodeFormat before = CurrentCharCode();
  SetCurrentCharCode(CharCodeFormat::kUtf8);
  const struct {
    std::string_view format;
    std::string_view expected;
  } cases[] = {{"a\x80%d", "a"}, {"%d\xFFz", "5"}, {"é%d\xBF", "é5"}, {"b%\x80z", "b"}, {"c\xE3\x81", "c"}};
  for (const auto& [format, expected] : cases) EXPECT_EQ(Format(format, 5), expected) << format;
  EXPECT_EQ(Format(u"a\xD800", 5), u"a");
  SetCurrentCharCode(CharCodeFormat::kShiftJis);
  EXPECT_EQ(Format("%d\x95\x5C\x95", 5), "5\x95\x5C");
  SetCurrentCharCode(before);
}

// Each piece goes out whole, with room for a terminator after it, or the formatting ends there. A string's text is
// the one piece cut to what fits, and padding goes a character at a time.
TEST(Format, EndsAtThePieceThatDoesNotFit) {
  // The limit leaves out the terminator. Sign, prefix and digits are separate pieces: -5 in one
  // unit leaves the sign, and 0xff in three leaves 0x. In "ab%dc" the c would fit, but the
  // formatting has already ended at the number.
  const struct {
    std::string_view format;
    FormatArgument argument;
    std::size_t limit;
    std::string_view expected;
  } cases[] = {{"abcdefg", 0, 4, "abcd"}, {"ab%d", 12345, 4, "ab"},    {"ab%dc", 12345, 4, "ab"},
               {"a%9d", 1, 3, "a  "},     {"%d!", -5, 1, "-"},         {"%#x", 255, 3, "0x"},
               {"x%f", 1.0, 5, "x"},      {"a%s", "bcdef", 4, "abcd"}, {"%-4s|", "ab", 3, "ab "},
               {"%05d", 42, 2, "00"},     {"%c%c", 'q', 0, ""}};
  for (const auto& [format, argument, limit, expected] : cases) {
    // The argument is given twice because one of the formats has two directives.
    const std::string result = FormatList(format, std::array{argument, argument}, limit);
    EXPECT_EQ(result, expected) << format << " in " << limit;
    EXPECT_EQ(Utf16ToUtf8(FormatList(Utf8ToUtf16(format), std::array{argument, argument}, limit)), expected) << format;
  }
  // The limit counts units, and the emoji needs two where one is left.
  EXPECT_EQ(FormatList(u"a😀b", {}, 2), u"a");
}

TEST(Scan, ReadsNumbers) {
  int a = 0, b = 0, c = 0;
  // The width of four stops the second number before "bad", whose letters are hexadecimal digits
  // too.
  EXPECT_EQ(Scan(u"VID_045E&PID_028Ebad", u"VID_%4X&PID_%4X", a, b), 2);
  EXPECT_EQ(std::pair(a, b), std::pair(0x045E, 0x028E));
  // %*d reads the 9 without storing or counting it. %i goes by the prefix, so 017 is octal 15, and
  // %o reads 17 as 15 without one.
  EXPECT_EQ(Scan("9 -0x1f\t017  17", "%*d%i %i%o", a, b, c), 3);
  EXPECT_EQ(std::tuple(a, b, c), std::tuple(-31, 15, 15));

  std::int64_t large = 0;
  double real = 0;
  // The matched percent sign is not counted, and the last %d finds no text left, so the result is
  // 2.
  EXPECT_EQ(Scan("-5000000000%-1.25e-1", "%I64d%%%lf%d", large, real, a), 2);
  EXPECT_EQ(large, -5000000000);
  EXPECT_EQ(real, -0.125);
}

TEST(Scan, GoesOnAfterAWrongLiteral) {
  int value = 0;
  // Standard sscanf would stop at the x and return 0.
  EXPECT_EQ(Scan("ax7", "abc%d", value), 1);
  EXPECT_EQ(value, 7);
}

TEST(Scan, ReadsWordsOfAnyLength) {
  const std::string word(10000, 'w');
  std::string first, letters, rest;
  std::u16string two;
  // Results are strings that grow to the length of the word, and a narrow source can fill a wide
  // one. The set %[a-c] ends at the 1, and %[^;] runs up to the semicolon.
  EXPECT_EQ(Scan(word + " xyab1,2;", "%s %2c%[a-c]%[^;]", first, two, letters, rest), 4);
  EXPECT_EQ(std::tie(first, two, letters, rest), std::tuple(word, u"xy", "ab", "1,2"));
}

}  // namespace
}  // namespace varur
