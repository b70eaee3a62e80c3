// The native font is made of boxes. At size 20 a letter advances 10 and its box lies at 1..9 by 1..19; lines are 6
// apart.
#include "runtime/presentation/text/text_object.h"

#include <numbers>

#include "../text_stage.h"
#include "runtime/presentation/text/text_codes.h"

namespace kest {
namespace {

using varur::Rect;
using varur::Size;

// Stretching and turning may move an edge by a little.
testing::AssertionResult IsAbout(const Rect& a, const Rect& b) {
  // Each edge is judged by itself, and the printed differences are a minus b.
  const Rect off{a.left - b.left, a.top - b.top, a.right - b.right, a.bottom - b.bottom};
  if (std::max({abs(off.left), abs(off.top), abs(off.right), abs(off.bottom)}) <= 2) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "off by " << off.left << ' ' << off.top << ' ' << off.right << ' '
                                     << off.bottom;
}

class Text : public TextStage {
 protected:
  std::pair<int, int> Measure(std::string_view source) {
    text.SetText(Compile(source));
    const Size size = text.Measure(context);
    return {size.width, size.height};
  }

  test::Picture Frame(const TextTransform& transform = {}) {
    varur::ClearDrawTarget();
    text.Render(context, transform);
    return test::ReadDrawTarget();
  }

  // This leaves showAll set on the shared text, so a test that counts letters as they are revealed
  // has to set its source with Measure instead.
  test::Picture Show(std::string_view source, const TextTransform& transform = {}) {
    text.showAll = true;
    Measure(source);
    return Frame(transform);
  }

  // Of white letters at size 20, after one more frame.
  int LettersShown() {
    // The n-th letter ends at 10n - 1, so three letters give (29 + 1) / 10 = 3, and no ink gives 1
    // / 10 = 0. A full-width letter counts as two. This holds only for a single line that starts
    // at x = 0.
    text.AdvanceReveal();
    return (Ink(Frame(), kWhite).right + 1) / 10;
  }

  TextObject text;
};

TEST_F(Text, MeasuresWhatEachCodeDoesToTheLayout) {
  // Each row is a source with its width and height. In the row with \f[40], A and B take 10 + 20 =
  // 30, and the size lasts into the next line, so the height is 40 + 6 + 40 = 86. A line break at
  // the end adds nothing.
  const std::tuple<std::string_view, int, int> cases[] = {
      {"AB", 20, 20},
      {"あA\\\\", 40, 20},
      {"A\nBCD\n", 30, 46},
      {"\nA", 10, 40},
      {"A\n\nB", 10, 72},
      {"A\\f[40]B\nC", 30, 86},
      {"\\f+[-8]A\\f[500]", 6, 12},
      {"\\m[50]A", 10, 50},
      {"\\space[-4]A\nB", 10, 36},
      {"\\-[3]AB", 14, 20},
      {"\\EA \\NB", 36, 20},
      {"\\wE[5]A", 20, 20},
      {"\\mx[7]A\\my[5]", 17, 25},
      {"ABC\\ax[5]\\ay[100]\\f[10]D", 30, 110},
      {"\\bx[15]A\nB", 25, 46},
      {"\\r[漢字,かんじかんじかんじ]A", 50, 20},
      {"\\-[30]\\r[AB,c]", 0, 20},
      {"A\\.\\!\\i[5]\\img[]B", 20, 20},
  };
  for (const auto& [source, width, height] : cases) EXPECT_EQ(Measure(source), std::pair(width, height)) << source;
  EXPECT_EQ(errors.Text(), "");
}

TEST_F(Text, FollowsTheGamesSpacingAndVersion) {
  basic.letterNarrowing = 2;
  basic.tileSize = 16;
  // The narrowing of 2 takes 1 from a half-width letter and 2 from a full-width one, and the tile
  // size of 16 halves the line gap from 6 to 3.
  EXPECT_EQ(Measure("Aあ\nB"), std::pair(9 + 18, 20 + 3 + 20));
  basic.dataVersion = 202;
  // In this version a first line that holds a code but no letter adds no height.
  EXPECT_EQ(Measure("\\f[20]\nA"), std::pair(9, 20));
  EXPECT_EQ(Measure("\\f[40]\\f[20]\\ay[0]A"), std::pair(9, 40));
}

TEST_F(Text, DamagedCodesDoNothing) {
  // The code is cut at each length short of its full one. A height of 20 shows that the size of 40
  // did not take effect.
  const std::string size = Compile("\\f[40]");
  for (std::size_t length = 1; length < size.size(); ++length) {
    text.SetText("A" + size.substr(0, length));
    EXPECT_EQ(text.Measure(context), (Size{10, 20}));
  }
  // The edge width of 20 counts as 9 on either side of the letter, and face 99 changes nothing.
  text.SetText(EncodeTextCode(TextCode::kEdgeWidth, 20) + EncodeTextCode(TextCode::kFace, 99) + "A");
  EXPECT_EQ(text.Measure(context).width, 10 + 2 * 9);
  text.SetText("\x01\x04\x03\x2C\x01Z");  // A size of 30 in one digit.
  EXPECT_EQ(text.Measure(context), (Size{15, 30}));
}

TEST_F(Text, DrawsEachPartWhereItBelongs) {
  text.origin = {100, 50};
  // The second line of the <C> row is centred in the widest one: (50 - 10) / 2 = 20, so its box
  // starts at 100 + 20 + 1 = 121. Smaller letters stand on the bottom of their line, so B after a
  // letter of size 40 starts at 50 + 20 + 1 = 71. A reading wider than its base sticks out on both
  // sides: 24 over 10 starts at 105 - 12 = 93, with ink from 94.
  const std::tuple<std::string_view, std::uint32_t, Rect> cases[] = {
      {"A\\c[1]B", kRed, {111, 51, 119, 69}},
      {"\\c[99]A", kBlue, {101, 51, 109, 69}},
      {"AAAAA\n<C>\\c[1]B", kRed, {121, 77, 129, 95}},
      {"<R>\\c[1]B\n\\c[0]AAAAA", kRed, {141, 51, 149, 69}},
      {"\\f[40]A\\f[20]\\c[1]B", kRed, {121, 71, 129, 89}},
      {"\\sh+\\cS[1]A\\sh-B", kRed, {102, 52, 110, 70}},
      {"\\E\\cE[1]A", kRed, {101, 51, 111, 71}},
      {"\\r[漢字,ab]", kBlue, {109, 43, 131, 49}},
      {"\\r[A,かんじ]", kBlue, {94, 43, 116, 49}},
      {"\\r[\\c[1]\\\\,a]B", kRed, {101, 51, 109, 69}},
  };
  for (const auto& [source, color, area] : cases) EXPECT_EQ(Ink(Show(source), color), area) << source;
  EXPECT_EQ(errors.Text(), "");
}

TEST_F(Text, ScalesAndTurnsAboutItsOrigin) {
  text.origin = {100, 50};
  // B lies at 11..19 by 1..19 from the origin, so doubling x gives 122..138 and tripling y gives
  // 53..107.
  EXPECT_TRUE(IsAbout(Ink(Show("A\\c[1]B", {.scaleX = 2, .scaleY = 3}), kRed), {122, 53, 138, 107}));
  // A quarter turn sends (x, y) to (-y, x): 100 - 19 = 81 on the left and 50 + 11 = 61 at the top.
  EXPECT_TRUE(IsAbout(Ink(Frame({.angle = std::numbers::pi / 2}), kRed), {81, 61, 99, 69}));
  // Version 229 ignores the angle, so B stays where it is without a transform.
  basic.dataVersion = 229;
  EXPECT_EQ(Ink(Frame({.angle = 1}), kRed), (Rect{111, 51, 119, 69}));
}

TEST_F(Text, KeepsItsSizeInGamePixelsAtEveryDrawScaleAndQuality) {
  WriteImage("red.png", {8, 4}, kRed);
  SetDrawScale(2);
  // Ink is counted in target pixels and Measure in game pixels. The inset stays 1 and is not
  // doubled, because the font itself is made at twice the size.
  EXPECT_EQ(Ink(Show("A\nB"), kWhite), (Rect{1, 1, 19, 91}));
  EXPECT_EQ(Measure("A\nB"), std::pair(10, 46));
  EXPECT_EQ(Ink(Show("\\img[red.png]"), kRed), (Rect{0, 0, 16, 8}));

  SetDrawScale(1);
  basic.textQuality = TextQuality::kPlainDoubleScale;
  fonts.ChooseDefaultFonts(basic, screen);
  EXPECT_TRUE(IsAbout(Ink(Show("\\mx[10]AB"), kWhite), {12, 2, 28, 18}));
  EXPECT_EQ(Measure("\\mx[10]AB"), std::pair(30, 20));
}

TEST_F(Text, RevealsByBytesAndHonoursItsWaits) {
  text.letterSpeed = 30;  // A byte a frame.
  Measure("Aあ\\c[0]B\\.C\\!D\\>EFG\\<H\\^");
  EXPECT_EQ(Ink(Frame(), kWhite), Rect{});
  // The second frame reaches only the first of the two bytes of あ, so the count stays at 1 and
  // then jumps to 3. The colour code costs no frame, and the fifth frame is already part of the
  // wait.
  for (const int letters : {1, 1, 3, 4, 4}) EXPECT_EQ(LettersShown(), letters);

  for (int frame = 0; frame < 15; ++frame) EXPECT_EQ(LettersShown(), 4);
  EXPECT_EQ(LettersShown(), 5);

  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(LettersShown(), 5);
  EXPECT_TRUE(text.Reveal().waitingForKey);
  text.EndKeyWait();
  EXPECT_EQ(LettersShown(), 10);
  // The last letter is out, but the automatic close and the end of the reveal come one frame
  // later.
  EXPECT_FALSE(text.Reveal().autoClose || text.AllRevealed());
  EXPECT_EQ(LettersShown(), 10);
  EXPECT_TRUE(text.Reveal().autoClose && text.AllRevealed() && text.ShownCompletely());
}

TEST_F(Text, DoesNotRunPastAChangeOfSpeed) {
  Measure("AB\\sp[30]CDEFGHIJ");
  EXPECT_EQ(text.letterSpeed, 90);
  // At a speed of 90 a frame covers three bytes, which reaches C; after that the speed of 30 adds
  // one letter a frame.
  for (const int letters : {3, 4, 5}) EXPECT_EQ(LettersShown(), letters);

  screen.pictureLetterSpeed = 777;
  Show("\\sp[0]A");
  EXPECT_EQ(text.letterSpeed, 777);
}

TEST_F(Text, ShowsAReadingOnlyWithAllOfItsBase) {
  // The reading lies above its base, so at y = 0 it would fall outside the target and could not be
  // seen.
  text.origin = {0, 20};
  text.letterSpeed = 30;
  Measure("\\r[ABCDEF,x]");
  EXPECT_EQ(LettersShown(), 3);
  EXPECT_EQ(Ink(Frame(), kBlue), Rect{});
  for (const int letters : {4, 5, 6}) EXPECT_EQ(LettersShown(), letters);
  EXPECT_NE(Ink(Frame(), kBlue), Rect{});

  Measure("\\>\\r[ABCDEF,x]");
  EXPECT_EQ(LettersShown(), 6);
  basic.dataVersion = 229;
  Measure("\\r[ABCDEF,x]");
  EXPECT_EQ(LettersShown(), 6);
}

// Ten letters of reading over a base of 90 pixels: the eighth starts at 7 / 10 x 90 = 62.999..., so at 62, and sits
// in the middle of its 9 pixels.
TEST_F(Text, SpreadsAShortReadingOverItsBaseByFractionsOfIt) {
  text.origin = {0, 20};
  const test::Picture frame = Show("\\r[AAAAAAAAA,bbbbbbbbbb]");
  // A reading letter is 4 wide, so it is set in by (9 - 4) / 2 = 2, and its box covers 65 and 66.
  // A start rounded up to 63 would leave 65 empty and fill 67.
  EXPECT_EQ(frame.At(62 + 2 + 1, 15), kBlue);
  EXPECT_NE(frame.At(62 + 2 + 4, 15), kBlue);
}

TEST_F(Text, ShowsIconsAndPartsOfImages) {
  WriteImage("BasicData/icon007.png", {12, 6}, kRed);
  WriteImage("cells.png", {20, 20}, [](int x, int y) { return x >= 10 && y < 10 ? kRed : kGreen; });
  icons.LoadIconImages();
  // At 3 frames a cell, 15 is the sixth step; over 4 cells it comes round to the second one, the
  // red one at the top right.
  screen.frameCounter = 5 * 3;
  const std::pair<std::string_view, Rect> cases[] = {
      {"A\\i[7]", {10, 14, 22, 20}},
      {"\\isize[200]\\iS[7]\\-[4]\\i[7]\\i[7]", {0, 0, 68, 12}},
      {"\\img[cells.png]", {10, 0, 20, 10}},
      {"\\img[<CUT/X15-99/Y2-99>cells.png]", {0, 0, 5, 8}},
      {"\\imgS[<DIV/X2/Y2/2>cells.png]", {0, 0, 10, 10}},
      {"\\img[<DIV/X2/Y2/99>cells.png]\\i[7]", {10, 4, 22, 10}},
      {"\\img[<ANIME/X2/Y2/3>cells.png]", {0, 0, 10, 10}},
      {"\\img[<ANIME/X0/Y9999/0>cells.png]\\img[<CUT/X30-40/Y0-9>cells.png]\\i[7]", {20, 0, 32, 6}},
  };
  for (const auto& [source, area] : cases) EXPECT_EQ(Ink(Show(source), kRed), area) << source;
  EXPECT_EQ(errors.Text(), "");
}

TEST_F(Text, ReportsAMissingImageOncePerText) {
  text.source = {.commonEvent = 4, .line = 9};
  EXPECT_EQ(Ink(Show("\\img[gone.png]A"), kWhite).left, 1);
  ASSERT_EQ(errors.windows.size(), 2u);  // The cache's own, then the text's.
  EXPECT_EQ(errors.windows[1].location, "gone.png");
  EXPECT_EQ(errors.windows[1].extra, "処理地点:【コモンEv 4 行 9 】");
  Frame();
  EXPECT_EQ(errors.windows.size(), 2u);

  // The file exists, but beside the Data folder, so the errors come from the path and not from a
  // missing file.
  test::WritePng("outside.png", test::MakeImage({4, 4}, [](int, int) { return kRed; }));
  EXPECT_EQ(Ink(Show("\\img[../outside.png]"), kRed), Rect{});
  EXPECT_EQ(errors.windows.size(), 4u);
}

// An empty name loads nothing and names no missing file.
TEST_F(Text, TakesAnImageArgumentTooShortForItsTagWholeAsTheFileName) {
  Show("\\img[]A\\img[<DIV/X/Y/>a]");
  ASSERT_EQ(errors.windows.size(), 2u);
  EXPECT_EQ(errors.windows[1].location, "<DIV/X/Y/>a");
}

}  // namespace
}  // namespace kest
