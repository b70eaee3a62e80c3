/*
 * Edits a TextField directly, without window or keys: text goes in by Paste, Insert or SetText,
 * the cursor and selection move, and Shown renders the result. Positions are UTF-16 units, while
 * maxLength counts bytes in the current character code. The last test mixes edits at random and
 * checks that the length limit and whole characters hold.
 */
#include "media/text_entry/text_field.h"

#include <gtest/gtest.h>

#include <random>

#include "media/text/convert.h"

namespace varur {
namespace {

using enum TextField::Motion;

class Field : public testing::Test {
 protected:
  // Length depends on the code: あ is 3 bytes in UTF-8 and 2 in Shift_JIS. Set for each test, as
  // one below switches it.
  Field() { SetCurrentCharCode(CharCodeFormat::kUtf8); }
};

// The text with a bar at the cursor.
std::string Shown(const TextField& field) {
  return Utf16ToUtf8(std::u16string(field.Text()).insert(field.Cursor(), u"|"));
}

TEST_F(Field, TakesWhatItsRulesAllow) {
  // Numbers keep a leading minus and one point. In the 6-byte row あい fills the field, so う
  // replaces い, the character before the cursor.
  const struct {
    KeyInputRules rules;
    std::u16string_view typed;
    std::string_view expected;
  } cases[] = {
      {{.maxLength = 20, .numbersOnly = true}, u"-1a2.-5.", "-12.5|"},
      {{.maxLength = 20, .singleByteOnly = true}, u"aあb", "ab|"},
      {{.maxLength = 20, .doubleByteOnly = true}, u"aあb😀", "あ😀|"},
      {{.maxLength = 6}, u"あいう", "あう|"},
      {{.maxLength = 2}, u"abあ", "ab|"},  // it could never fit, so nothing makes way for it
      {{.maxLength = 20}, u"a\r\nb", "ab|"},
      {{.maxLength = 20, .enterBreaksLine = true}, u"a\r\nb\nc\rd", "a\nb\nc\nd|"},
      {{.maxLength = 20}, u"a\x16\b\x1B\tz\xD83D", "az|"},
  };
  for (const auto& c : cases) {
    TextField field(c.rules);
    field.Paste(c.typed);
    EXPECT_EQ(Shown(field), c.expected);
  }
}

TEST_F(Field, MeasuresInTheCurrentCode) {
  SetCurrentCharCode(CharCodeFormat::kShiftJis);
  TextField field({.maxLength = 6});
  field.Paste(u"あい😀う");
  field.Move(kTextStart, false);
  // With nothing before the cursor to give way, う goes from the end: x takes 1 byte and あい 4,
  // which leaves no room for its 2 within 6.
  field.Insert(u"x");
  EXPECT_EQ(Shown(field), "x|あい");
}

TEST_F(Field, MovesByCharactersColumnsAndLines) {
  TextField field({.maxLength = 100, .enterBreaksLine = true});
  field.SetText(u"😀bc\nd\nefg");
  // The column counts characters and is not remembered: from column 3 of "efg" Up lands at the end
  // of "d", column 1, and the next Up stays at column 1, behind 😀.
  const std::pair<TextField::Motion, std::string_view> steps[] = {
      {kDown, "😀bc\nd\nefg|"},      {kUp, "😀bc\nd|\nefg"},      {kUp, "😀|bc\nd\nefg"},
      {kUp, "😀|bc\nd\nefg"},        {kLeft, "|😀bc\nd\nefg"},    {kLeft, "|😀bc\nd\nefg"},
      {kRight, "😀|bc\nd\nefg"},     {kDown, "😀bc\nd|\nefg"},    {kLineStart, "😀bc\n|d\nefg"},
      {kTextStart, "|😀bc\nd\nefg"}, {kLineEnd, "😀bc|\nd\nefg"}, {kTextEnd, "😀bc\nd\nefg|"}};
  for (const auto& [motion, expected] : steps) {
    field.Move(motion, false);
    EXPECT_EQ(Shown(field), expected);
  }
}

TEST_F(Field, DeletesWholeCharactersOrTheSelection) {
  TextField field({.maxLength = 100});
  field.SetText(u"ab😀😀cd");
  // Unit 4 lies between the two emoji, so each deletion has to take two units.
  field.Select({4, 4});
  field.DeleteForward();
  field.DeleteBackward();
  EXPECT_EQ(Shown(field), "ab|cd");

  field.Move(kLeft, true);
  // The selection is still anchored before c, so b drops out of it again.
  field.Move(kLineEnd, true);
  EXPECT_EQ(field.SelectedText(), u"cd");
  field.Insert(u"x");
  EXPECT_EQ(Shown(field), "abx|");
}

TEST_F(Field, ScrollsBackToTheLineThatTheCursorReturnsTo) {
  TextField field({.maxLength = 100, .enterBreaksLine = true});
  field.SetText(u"ab\ncd\n");
  // Unit 6 is the empty last line. Deleting the break at 5 puts the cursor on the line that starts
  // at 3.
  field.SetDrawStart(6);
  field.DeleteBackward();
  EXPECT_EQ(field.DrawStart(), 3u);
  field.Move(kLineStart, false);
  field.Move(kLeft, false);
  EXPECT_EQ(field.DrawStart(), 0u);

  // Also from a line break that is the first unit shown.
  field.SetText(u"ab\ncd");
  field.SetDrawStart(2);
  field.Move(kLineStart, false);
  field.Move(kLeft, false);
  EXPECT_EQ(field.DrawStart(), 0u);
}

TEST_F(Field, StaysWholeAndWithinItsLengthUnderRandomEditing) {
  constexpr std::u16string_view kTexts[] = {u"a", u"あ", u"😀", u"\n", u"x😀\r\nあい"};
  std::mt19937 random(1);
  TextField field({.maxLength = 17, .enterBreaksLine = true});
  for (int step = 0; step < 20000; ++step) {
    switch (random() % 7) {
      case 0: field.DeleteBackward(); break;
      case 1: field.DeleteForward(); break;
      // Positions up to 19 may lie past the end, in reverse order or inside a pair.
      case 2: field.Select({random() % 20, random() % 20}); break;
      case 3: field.SetDrawStart(random() % 20); break;
      case 4: field.Move(static_cast<TextField::Motion>(random() % 8), random() % 2); break;
      default: field.Paste(kTexts[random() % std::size(kTexts)]);
    }
    ASSERT_LE(Shown(field).size(), 17u + 1);
    // The extra unit is the bar; a cursor inside a pair would have put it between the halves.
    ASSERT_EQ(Utf8ToUtf16(Shown(field)).size(), field.Text().size() + 1) << "a character was split";
    ASSERT_LE(field.DrawStart(), field.Text().size());
  }
}

}  // namespace
}  // namespace varur
