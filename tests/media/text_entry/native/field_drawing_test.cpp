// The default font is of boxes here: 20 high, 10 or 20 wide, with lines 26 apart.
#include <gtest/gtest.h>

#include "media/font/default_font.h"
#include "media/graphics/draw_target.h"
#include "media/text_entry/draw_key_input.h"
#include "media/text_entry/text_entry_state.h"
#include "support/drawing/drawing.h"
#include "support/native/font/block_font.h"

namespace varur {
namespace {

constexpr std::uint32_t kBlack = 0, kWhite = 0xFFFFFF, kRed = 0xFF0000, kYellow = 0xFFFF00, kCyan = 0x00FFFF;

class FieldDrawing : public testing::Test {
 protected:
  FieldDrawing() {
    SetDefaultFontSize(20);
    ActivateKeyInputHandle(handle_);
  }

  TextField& Field() { return CurrentTextEntry()->handles.Get(handle_)->field; }

  // Returns the live state, so a test can add clauses or candidates before drawing.
  ImeState& Compose(std::u16string text) {
    ImeState& ime = CurrentTextEntry()->ime;
    ime.open = true;
    ime.composition = std::move(text);
    return ime;
  }

  test::Picture Draw(Point at, bool showCandidates = true) {
    ClearDrawTarget();
    EXPECT_EQ(DrawKeyInputHandle(at, handle_, showCandidates), 0);
    return test::ReadDrawTarget();
  }

  static void Expect(const test::Picture& picture, std::initializer_list<std::pair<Point, std::uint32_t>> probes) {
    for (const auto& [at, rgb] : probes) EXPECT_EQ(picture.At(at.x, at.y), rgb) << at.x << ", " << at.y;
  }

  // Members are built in this order and before the constructor body, so graphics are running when
  // the handle is created and the font size set.
  const test::RunningGraphics graphics_{GraphicsApi::kSoftware, {200, 240}};
  const int handle_ = CreateKeyInputHandle({.maxLength = 100});
};

// From x 165 the a takes 10 and あ takes 20, up to 194. The b would cross the clip edge at 200, so
// it wraps to the left edge of the area, 100, and one line down, 10 + 26 = 36. The selected あ is
// drawn black on white.
TEST_F(FieldDrawing, WrapsAndShowsSelectionAndCursor) {
  SetKeyInputHandleText("aあb\nc", handle_);
  Field().Select({1, 2});
  SetDrawClipRect({100, 0, 200, 240});
  Expect(Draw({165, 10}), {{{166, 11}, kWhite},
                           {{165, 10}, kBlack},
                           {{175, 10}, kWhite},
                           {{176, 11}, kBlack},
                           {{194, 29}, kWhite},
                           {{196, 11}, kBlack},
                           {{105, 37}, kWhite},
                           {{105, 63}, kWhite}});

  Field().Move(TextField::Motion::kTextEnd, false);
  // A start left of the area is moved to its edge, 100. The cursor after c is two wide, at 110 and
  // 111.
  Expect(Draw({0, 10}), {{{101, 11}, kWhite}, {{110, 36}, kWhite}, {{111, 55}, kWhite}, {{112, 36}, kBlack}});
  // With no active handle the text is still drawn, but without a cursor.
  ActivateKeyInputHandle(-1);
  Expect(Draw({0, 10}), {{{101, 11}, kWhite}, {{110, 36}, kBlack}});

  ClearDrawTarget();
  DrawKeyInputHandleScaled({100, 0}, {2, 1}, handle_);
  Expect(test::ReadDrawTarget(), {{{115, 10}, kWhite}, {{120, 10}, kBlack}, {{170, 10}, kWhite}, {{182, 10}, kBlack}});

  CurrentTextEntry()->handles.Get(handle_)->status = KeyInputStatus::kFinished;
  EXPECT_EQ(DrawKeyInputHandle({}, handle_), -1);
}

TEST_F(FieldDrawing, ScrollsToKeepTheCursorOnAWholeLine) {
  SetKeyInputHandleText("abcdefghijk", handle_);
  SetDrawClipRect({0, 0, 40, 60});
  Draw({});
  // A row of 40 holds four letters and a height of 60 holds two lines of 26, so the last eight of
  // eleven letters show, from index 3.
  EXPECT_EQ(Field().DrawStart(), 3u);
  Field().Move(TextField::Motion::kTextStart, false);
  Draw({});
  EXPECT_EQ(Field().DrawStart(), 0u);

  Field().Move(TextField::Motion::kTextEnd, false);
  SetDrawClipRect({0, 0, 40, 10});
  Draw({});
  EXPECT_EQ(Field().DrawStart(), 7u) << "an area lower than a line still shows one";
}

TEST_F(FieldDrawing, ShowsTheCompositionByClauses) {
  ImeState& ime = Compose(u"あいう");
  // These are clause boundaries: あい, then う, then one that reaches far past the three characters
  // and must do no harm. Attributes go by character, so the last one marks う as being converted.
  ime.clauses = {0, 2, 3, 900};
  ime.attributes = {0, 0, ImeState::kConvertingAttribute};
  // The third character would cross 200 and wraps to x 0, y 36. Underlines start 2 below the 20
  // high text: two thick at 32 and 33 for the plain clause, four thick from 58 to 61 for the
  // converting one.
  Expect(Draw({150, 10}), {{{152, 10}, kYellow},
                           {{160, 20}, kBlack},
                           {{189, 29}, kYellow},
                           {{0, 36}, kRed},
                           {{160, 31}, kBlack},
                           {{160, 32}, kWhite},
                           {{160, 33}, kWhite},
                           {{160, 34}, kBlack},
                           {{150, 32}, kWhite},
                           {{189, 33}, kWhite},
                           {{190, 32}, kBlack},
                           {{0, 58}, kWhite},
                           {{19, 61}, kWhite},
                           {{20, 58}, kBlack},
                           {{10, 61}, kWhite},
                           {{10, 62}, kBlack}});
  ime.open = false;
  // The composition is still set, but a closed IME shows none of it.
  Expect(Draw({150, 10}), {{{152, 10}, kBlack}});
}

TEST_F(FieldDrawing, ShowsThePageOfTheChosenCandidate) {
  ImeState& ime = Compose(u"あ");
  ime.candidates.emplace().selection = 7;
  for (char16_t letter = u'a'; letter < u'a' + 12; ++letter) ime.candidates->texts.push_back({letter});
  // Cleared so that the list holds just the glyphs first used by the next drawing.
  test::BlockFonts().rasterized.clear();

  // Five lines and "8/12", 6 inside a frame of 52 x 132.
  Expect(Draw({10, 10}), {{{10, 10}, kCyan},
                          {{10, 40}, kYellow},
                          {{61, 171}, kYellow},
                          {{62, 171}, kBlack},
                          {{20, 50}, kWhite},
                          {{20, 90}, kRed},
                          {{50, 130}, kBlack},
                          {{50, 150}, kWhite}});
  test::KeepDrawTarget("ime_candidates");
  // Each glyph is listed at its first use. The count 8/12 comes first, so the labels 1: and 2: add
  // only the colon. Selection 7 is h, on the page from f to j.
  EXPECT_EQ(test::BlockFonts().rasterized, U"あ8/12:fg3h4i5j");
  // Near the corner the window moves left to end at 199, and above the text, since 132 more would
  // not fit below it.
  Expect(Draw({170, 200}), {{{148, 58}, kYellow}, {{199, 189}, kYellow}});
  Expect(Draw({10, 10}, false), {{{10, 40}, kBlack}});

  SetDrawClipRect({0, 0, 200, 80});
  // In a height of 80, two candidates and the count fit: three rows of 20 and 12 of margin make
  // 72, from 0 to 71. The chosen h is on the second row, from 26 to 45.
  Expect(Draw({10, 10}), {{{61, 71}, kYellow}, {{20, 30}, kRed}});
}

}  // namespace
}  // namespace varur
