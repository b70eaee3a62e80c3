/*
 * Checks how text with backslash codes becomes the byte runs that saves hold, and how those are
 * turned back. Values such as variables and database cells are put in from the innermost bracket
 * outwards, and the remaining codes are then compiled. A run begins with the byte 1, followed by a
 * length that counts itself and the rest of the run, the code, and a number if the code has one.
 * The fixture joins a small game, its variables and an error recorder, so cases can compare both
 * the bytes and the reports.
 */
#include "runtime/presentation/text/compiler.h"

#include <gtest/gtest.h>

#include "runtime/presentation/text/code_conversions.h"
#include "runtime/presentation/text/text_codes.h"
#include "support/game_builder/test_world.h"
#include "support/runtime_doubles/error_recorder.h"
#include "support/runtime_doubles/scoped_process_state.h"

namespace kest {
namespace {

using Cases = std::initializer_list<std::pair<std::string, std::string>>;

std::string Bytes(std::initializer_list<unsigned char> bytes) { return {bytes.begin(), bytes.end()}; }

// The compiled forms of a lone backslash, of \\E and of \\c[1].
const std::string kBackslash = Bytes({1, 2, 1});
const std::string kEdge = Bytes({1, 2, 5});
const std::string kColorOne = Bytes({1, 6, 2, 14, 14, 15, 1});

// Row 1 refers to row 2, whose text is a code itself, which shows how often a cell is compiled.
// Row 3 holds the very text that a failed read gives.
test::GameBuilder GameWithItems() {
  test::GameBuilder game;
  test::AddEvent(game.AddMap({4, 4}), {1, 1}, {{}});
  game.AddCommonEvent({});
  test::Table items{{"Items", {test::TextItem("text"), test::NumberItem("price")}}};
  items.AddRow({"\\c[1]Red", 30}, "Potion\\E");
  items.AddRow({"\\udb[0:2:0]", 0});
  items.AddRow({"\\v[1]", 0});
  items.AddRow({"<<ERROR>>", 0});
  game.user = {items};
  game.system.push_back({{"Second set", {}}, DatabaseTypeData(2)});
  game.changeable = {{{"Party", {test::NumberItem("level")}}, {{"Ann", {7}}}}};
  return game;
}

class TextCompiler : public testing::Test {
 protected:
  // The expected reports below are written in Japanese, so the language is fixed.
  TextCompiler() { SetMessageLanguage(Language::kJapanese); }

  std::string Compile(std::string_view text) { return CompileTextControlCodes(text, values); }

  // Suits only cases that raise no error window, since it ends by checking that there was none.
  void ExpectCompiled(Cases cases) {
    for (const auto& [text, compiled] : cases) EXPECT_EQ(Compile(text), compiled) << text;
    EXPECT_EQ(errors.Text(), "");
  }

  test::ScopedProcessState process;
  test::ErrorRecorder errors;
  // Must stand before the values, which are built from its context.
  test::TestWorld game{GameWithItems()};
  TextValues values{game.context, {0, 0, 0}, [](int picture) { return "picture" + std::to_string(picture); }};
};

TEST_F(TextCompiler, WritesTheBytesThatSavesHold) {
  // These bytes stand in saves, so a different result here means that old texts would be read
  // wrongly, even if both directions still agree with each other.
  ExpectCompiled({
      {"\\c[100]", Bytes({1, 6, 0x02, 0x0E, 0x0F, 0x32, 1})},
      {"\\f[24]", Bytes({1, 5, 0x03, 0x0E, 0x26, 1})},
      {"\\m[70]", Bytes({1, 5, 0x04, 15, 20, 1})},
      {"\\-[5]\\-[-100]", Bytes({1, 3, 0x07, 125, 1, 3, 0x07, 20})},
      {"\\sp[0]", Bytes({1, 6, 0x0C, 0x1D, 0x4D, 0x4D, 1})},
      {"\\font[2]", Bytes({1, 4, 0x11, 0x10, 1})},
      {"\\space[-1]", Bytes({1, 4, 0x12, 29, 53})},
      {"\\i[65]\\iS[9999]", Bytes({1, 5, 0x16, 14, 15, 15, 1, 5, 0x1F, 16, 42, 29})},
      {"\\mx[-300]\\my[5000]", Bytes({1, 5, 0x18, 0x57, 0x2A, 1, 1, 5, 0x19, 170, 30, 1})},
      {"\\ax[0]\\ay[1]", Bytes({1, 5, 0x1D, 92, 22, 1, 1, 5, 0x1E, 92, 23, 1})},
      {"\\bx[2]\\f+[-2]", Bytes({1, 5, 0x26, 92, 24, 1, 1, 5, 0x27, 92, 20, 1})},
      {"\\cE[-1]\\cS[3]", Bytes({1, 5, 0x21, 14, 14, 14, 1, 5, 0x24, 14, 14, 18})},
      {"\\wE[3]\\isize[200]", Bytes({1, 5, 0x23, 14, 17, 1, 1, 5, 0x25, 14, 17, 22})},
  });
}

TEST_F(TextCompiler, CodesWithoutANumberComeBackAsTheyWereWritten) {
  const std::pair<std::string, unsigned char> cases[] = {
      {"\\", 0x01},   {"\\E", 0x05},  {"\\N", 0x06}, {"\\r[", 0x09},    {"\\<", 0x0B},   {"\\.", 0x0E},
      {"\\!", 0x0F},  {"\\^", 0x10},  {"<L>", 0x13}, {"<C>", 0x14},     {"<R>", 0x15},   {"\\img[", 0x17},
      {"\\A+", 0x1A}, {"\\A-", 0x1B}, {"\\>", 0x20}, {"\\imgS[", 0x22}, {"\\sh+", 0x28}, {"\\sh-", 0x29}};
  for (const auto& [escape, code] : cases) {
    // The Japanese letter in front checks that multi-byte text is passed over whole. Codes such as
    // \\r[ are complete at their bracket, so the x] behind them stays plain text.
    const std::string text = "あ" + escape + "x]";
    EXPECT_EQ(Compile(text), "あ" + Bytes({1, 2, code}) + "x]") << escape;
    EXPECT_EQ(DecompileTextCodes(Compile(text)), text);
  }
}

TEST_F(TextCompiler, TellsEscapesFromPlainText) {
  // A doubled backslash hides the code after it, and a code name cut short, such as \\font without
  // its bracket, stays as written. A run that is already compiled is skipped by its length: the
  // backslash byte inside it does not join the E behind it to make \\E.
  ExpectCompiled({
      {"\\\\v[1]", kBackslash + "v[1]"},
      {"\\x\\", kBackslash + "x" + kBackslash},
      {"\\a \\font \\v0[1] <X> <C \\v[", "\\a \\font \\v0[1] <X> <C \\v["},
      {"a\r\nb", "a\nb"},
      {"\\<C>", Bytes({1, 2, 0x0B}) + "C>"},
      {"a\x01", "a\x01"},
      {Bytes({1, 3, 7, '\\'}) + "E\\E", Bytes({1, 3, 7, '\\'}) + "E" + kEdge},
  });
}

TEST_F(TextCompiler, BringsNumbersIntoRangeSilently) {
  // Numbers are held to the nearest limit, even one too large for an int, such as 99999999999.
  // Reading skips spaces and stops at the first other character, so [ +1px] is 1 and [] is 0.
  ExpectCompiled({
      {"\\c[-3]", Compile("\\c[0]")},
      {"\\f[1]\\f[99999999999]", Compile("\\f[2]\\f[999]")},
      {"\\m[0]\\m[641]", Compile("\\m[1]\\m[640]")},
      {"\\sp[-4]\\sp[65535]", Compile("\\sp[0]\\sp[60000]")},
      {"\\space[-1500]\\mx[9000]\\-[150]", Compile("\\space[-1000]\\mx[5000]\\-[100]")},
      {"\\wE[0]\\wE[9]\\isize[1000]", Compile("\\wE[1]\\wE[5]\\isize[999]")},
      {"\\c[ +1px]\\c[]", kColorOne + Compile("\\c[0]")},
  });
}

TEST_F(TextCompiler, ReportsMistakesAndGoesOn) {
  // Reports of numbers out of range depend on test play: \\-[150] gives the same bytes in the test
  // above, but without a window.
  SetGameProfile({.testPlayMode = true});
  const std::array<std::string, 3> cases[] = {
      {"\\c[12000]", Compile("\\c[9999]"),
       "エラー：\\cの[]内は9999以下までしか受け付けません\n指定色 > 12000\n<location>\n"},
      {"\\font[7]", Compile("\\font[3]"), "エラー：\\fontの[ ]内の値が0～3の範囲を超えています\n\n\n"},
      {"\\-[150]", Compile("\\-[100]"), "エラー：\\-の数値が-100～100の範囲を超えています\n150\n<location>\n"},
      {"\\v[1", "0[1", "エラー：\\v[の「]」が見つかりません\n<location>\n\n"},
      {"\\udb[0:0", "\\udb[0:0", "エラー：\\?dbの「]」が見つかりません\n<location>\n\n"},
      // The second code holds the byte of a "]".
      {"\\c[1\\-[-27]", kColorOne + "[1" + Bytes({1, 3, 7, ']'}), "エラー：\\cの「]」が見つかりません\n<location>\n\n"},
  };
  for (const auto& [text, compiled, report] : cases) {
    errors.windows.clear();
    EXPECT_EQ(Compile(text), compiled) << text;
    EXPECT_EQ(errors.Text(), report);
  }
}

TEST_F(TextCompiler, PutsInValuesFromTheInsideOut) {
  VariableStore& store = game.world.variables;
  store.NumberSlot(0, 1) = 5;
  store.NumberSlot(0, 5) = -42;
  store.NumberSlot(1, 1) = 11;
  store.StringSlot(2) = "\\c[1]raw";
  store.MapSelfSlot(0, 0, 3) = 33;
  store.CommonSelfSlot(0, 10) = 10;
  store.CommonSelfTextSlot(0, 5) = "own";
  game.host.systemVariables[9] = 120;
  game.host.systemStrings[1] = "system";
  // The inner \\v[1] gives 5, so the outer code becomes \\v[5] and gives -42. The string variable
  // is put in as it is, and its \\c[1] is not compiled.
  ExpectCompiled({
      {"\\v[\\v[1]] \\v1[1]", "-42 11"},
      {"\\f[\\v[1]]", Compile("\\f[5]")},
      {"\\s[2]", "\\c[1]raw"},
      {"\\self[3] \\cself[10] \\cself[5]", "33 10 own"},
      {"\\sys[9] \\sysS[1] \\pic[-2]", "120 system picture-2"},
  });
  // This step alone puts in the variable but leaves colours, line ends, pictures and anything
  // behind a doubled backslash to the full compilation.
  EXPECT_EQ(SubstituteTextValues("\\c[1]\\v[1]\r\\pic[1]\\\\v[1]", values), "\\c[1]5\r\\pic[1]\\\\v[1]");
}

TEST_F(TextCompiler, CompilesDatabaseTextOnceMore) {
  // One number names a type, two a row and three a cell. Row 1 leads to row 2 in the extra pass,
  // and the \\v[1] found there stays text because no further pass follows.
  ExpectCompiled({
      {"\\udb[0] \\cdb[0:0] \\cdb[0:0:0] \\sdb[12:0:1]", "Items Ann 7 255"},
      {"\\udb[0:0]", "Potion" + kEdge},
      {"\\udb[0:0:0]", kColorOne + "Red"},
      {"\\udb[0:1:0]", "\\v[1]"},
      {"\\udb[0]: \\cdb[0:0]: [x]", "Items: Ann: [x]"},
  });
}

// The cell is read as a string first; the text that a number or a failed read gives sends it on to the number.
TEST_F(TextCompiler, ReadsACellThatGivesTheErrorTextAsANumber) {
  // Row 3 can be read as a string, so just the read as a number is reported. Row 9 does not exist,
  // so both reads are.
  const std::pair<const char*, std::size_t> cases[] = {{"\\udb[0:3:0]", 1}, {"\\udb[0:9:0]", 2}};
  for (const auto& [text, reports] : cases) {
    errors.windows.clear();
    EXPECT_EQ(Compile(text), "0") << text;
    EXPECT_EQ(errors.windows.size(), reports) << text;
  }
}

TEST_F(TextCompiler, NumbersTooLargeForAnIdNameNothing) {
  EXPECT_EQ(Compile("\\v[2147483647]\\udb[4294:9999999:0]"), "00");
  EXPECT_EQ(errors.windows.size(), 3u);
}

TEST_F(TextCompiler, AMessageChoosesItsFaceAndIsWrapped) {
  game.host.systemStrings = {{26, "\\E<"}, {27, ">"}};
  const std::tuple<std::string, std::string, int> cases[] = {
      {"@7\r\nHello", "Hello", 7}, {"@8", "", -1},        {"@abc\nX", "X", 0}, {"@123456789\nX", "X", 123456789},
      {"@1234567890\nY", "Y", 0},  {"a@1\n", "a@1\n", -1}};
  for (const auto& [text, body, face] : cases) {
    // A value that no case sets shows whether the face was touched at all: it stays for @8, which
    // has no line end, and for an @ that is not at the start.
    game.host.systemVariables[0] = -1;
    EXPECT_EQ(CompileMessageText(text, values), kEdge + "<" + body + ">");
    EXPECT_EQ(game.host.systemVariables[0], face) << text;
  }
  // Ten digits also give face 0, but without a window; the single report is for @abc.
  EXPECT_EQ(errors.Text(), "＠後に数字だけでなく、文字が入っている可能性があります\n\n\n");
}

TEST_F(TextCompiler, EveryNumberReadsBackAndSurvivesASecondCompilation) {
  for (const Escape& escape : AllEscapes()) {
    // Codes without a number have their own test above.
    if (escape.number.digits == 0) continue;
    // Tries both ends of each range, with the upper one held to the screen width. The spelling
    // already includes the opening bracket.
    for (const int number : {escape.number.lowest, std::min(escape.number.highest, ScreenWidth())}) {
      const std::string compiled = Compile(std::string(escape.spelling) + std::to_string(number) + "]");
      const CompiledCode code = ReadTextCode(compiled);
      EXPECT_EQ(std::tuple(code.code, code.number, code.size), std::tuple(escape.code, number, compiled.size()));
      EXPECT_EQ(Compile(compiled), compiled);
      // A run that lacks its last byte must not be taken for a code, or reading would go past the
      // end of the text.
      EXPECT_EQ(ReadTextCode(compiled.substr(0, compiled.size() - 1)).code, TextCode::kNone) << escape.spelling;
    }
  }
}

TEST_F(TextCompiler, DecompilingDropsPositionsAndSizesButKeepsColours) {
  EXPECT_EQ(DecompileTextCodes(Compile("\\mx[-300]a\\m[3]\\isize[5]\\i[1]b\\c[1]")), "ab" + kColorOne);
  // An unknown code, a run shorter than its length byte says and a lone 1 are all passed through
  // unchanged.
  for (const std::string& damaged : {Bytes({1, 2, 0x7F}), Bytes({'a', 1, 5, 3}), Bytes({1})}) {
    EXPECT_EQ(DecompileTextCodes(damaged), damaged);
  }
  // Turns back the backslash code alone; other compiled codes stay in their byte form.
  EXPECT_EQ(RestoreBackslashCodes("a\\b" + kBackslash + kEdge), "a\\b\\" + kEdge);
}

TEST(OldTextCodes, GainTheirLengthByte) {
  // In the old form the code follows the 1 directly. In the first case 1 3 14 38 1 gets a 5 before
  // the 3, which counts from itself to the closing 1. A run cut short still gets the full length
  // of its code, as the 6 in the last case shows.
  const Cases cases = {
      {Bytes({1, 3, 0x0E, 0x26, 1, 1, 0x20}), Bytes({1, 5, 3, 0x0E, 0x26, 1, 1, 2, 0x20})},
      {Bytes({'A', 1, 0x0F, 'B'}), Bytes({'A', 1, 2, 0x0F, 'B'})},
      {Bytes({1, 0x1F, 14, 14, 15}), Bytes({1, 2, 1, 14, 14, 15})},
      {Bytes({1, 0x21, 1, 0x08, 1}), Bytes({1, 0x21, 1, 0x08, 1})},
      {Bytes({1, 2, 14}), Bytes({1, 6, 2, 14})},
  };
  for (const auto& [old, current] : cases) EXPECT_EQ(UpgradeOldTextCodes(old), current);
}

}  // namespace
}  // namespace kest
