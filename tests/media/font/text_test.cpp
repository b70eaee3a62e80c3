// Text of known glyphs, measured and drawn in software.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "media/base/bytes.h"
#include "media/font/draw_text.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/mask.h"
#include "pixel_art.h"
#include "support/font_data/font_data.h"
#include "support/log_capture/log_capture.h"

namespace varur {
namespace {

constexpr auto kVertical = TextDirection::kVertical;

// Lines are 4 apart.
test::FontData SmallFont() {
  return {.glyphs = {{U'L', {"#.", "#.", "##"}, {1, 1}, 3},
                     {U'-', {"###"}, {0, 2}, 4, true},
                     {U' ', {"#"}, {}, 2},
                     {U'𠮷', {"##"}, {}, 5}},
          .metrics = {.height = 4, .cellWidth = 8}};
}

class Text : public testing::Test {
 protected:
  Text() { ClearDrawTarget(); }

  // Leaves white on black as it is, but sends text through the work image.
  static void BlendByAdding() { SetBlendModeAndParam(BlendMode::kAdd, 255); }

  const test::RunningGraphics graphics_;
  const int font_ = test::CreateDataFont(SmallFont());
};

TEST_F(Text, IsMeasuredByItsLongestLine) {
  test::FontData kerned = SmallFont();
  kerned.kerning = {{U'L', U'-', -2}, {U'-', U'L', 7}, {U'?', U'L', 1}};
  const int font = test::CreateDataFont(kerned);
  for (const auto& [text, width] : {std::pair{"", 0},
                                    {"L", 3},
                                    {"L\n--\n", 8},
                                    {"L-", 5},
                                    {"-L-", 16},
                                    {"L\n-", 4},
                                    {"?L", 4},
                                    {"𠮷 ", 7},
                                    {"L\U000E0100", 0}}) {
    EXPECT_EQ(MeasureTextWidthWithFont(text, font), width) << text;
  }
  EXPECT_EQ(MeasureTextWidthWithFontW(std::u16string_view(u"L\0L", 3), font), 3);
  EXPECT_EQ(MeasureTextWidthWithFontW(std::u16string_view(u"L𠮷", 2), font), 3);
  EXPECT_EQ(MeasureTextWidthWithFont(std::string(2000, 'L'), font), 6000);
  // The glyphs are in memory, where no text is measured at a scale, whatever the rate and the text.
  for (const auto& [rate, text] : {std::pair{1.5, u"LL"}, {1.0, u"LL"}, {0.5, u"L\n--"}, {2.0, u""}}) {
    EXPECT_EQ(MeasureScaledTextWidthW(rate, text, font_), -1) << rate;
  }
  EXPECT_EQ(MeasureTextWidthWithFont("LLLLLL", 3, font), 9);
  EXPECT_EQ(MeasureTextWidthWithFont("LLLLLL", 9, font), 18);
  EXPECT_EQ(MeasureTextWidthWithFont("LLLLLL", -1, font), 18);
  EXPECT_EQ(MeasureTextWidthWithFontW(u"LLLLLLLLLL", 0, 4, font), 12);
  EXPECT_EQ(MeasureTextWidthWithFontW(u"LLLLLLLLLL", 2, 4, font), 6);
  EXPECT_EQ(MeasureTextWidthDefaultFont("LL", 1), MeasureTextWidthDefaultFont("L"));
  EXPECT_EQ(MeasureScaledTextWidthW(2, u"LL", 0, -1, font, kVertical), -1);
  EXPECT_EQ(MeasureTextWidthWithFontW(u"LL", 0, -1, font, kVertical), 6);
  // A picture in place of a character takes no kerning pair of that character.
  ASSERT_EQ(AddImageGlyphW(font, u"L", CreateBlankGraph({2, 2}), {}, 3), 0);
  EXPECT_EQ(MeasureTextWidthWithFont("L-", font), 7);
  EXPECT_EQ(MeasureTextWidthWithFont("-L", font), 14);
  SetFontSpacing(2, font);
  EXPECT_EQ(MeasureTextWidthWithFont("LL?", font), 12);
  EXPECT_EQ(MeasureTextWidthWithFont("L ", test::CreateDataFont(SmallFont(), 3)), 17);
}

TEST_F(Text, LandsOnTheSamePixelsDirectlyAndBlended) {
  for (const bool blended : {false, true}) {
    if (blended) BlendByAdding();
    DrawTextWithFont({1, 0}, "L -\n𠮷", {White(), font_});
    EXPECT_EQ(TakeArt({0, 0, 10, 5}), (Art{"..........", "..#.......", "..#...###.", "..##......", ".##......."}));

    DrawTextWithFont({4, 0}, "L\n-", {White(), font_, 0, kVertical});
    EXPECT_EQ(TakeArt({0, 0, 8, 4}), (Art{".#......", ".#..###.", ".#..#...", "........"}));

    SetDrawClipRect({2, 2, 6, 9});
    DrawTextWithFont({0, 0}, "LL", {White(), font_});
    DrawTextWithFont({4, 4}, "L", {White(), font_, 0, kVertical});
    SetDrawTargetScreen(kBackScreen);
    EXPECT_EQ(TakeArt({0, 1, 8, 7}), (Art{"........", "....#...", "..#.##..", "........", "....##..", "....#..."}));

    // Only the end of a text wider than the screen shows.
    DrawTextWithFont({-297, 0}, std::string(100, 'L'), {White(), font_});
    EXPECT_EQ(TakeArt({0, 3, 6, 4}), Art{".##..."});
  }
}

// Through the work image, text is cut at the left and top of the box that it measures, here 2 x 2 pixels, of glyphs
// that reach out of it on every side; right and below, the box reaches out to the glyphs' ink, here a pixel further,
// so that descenders show whole. The rotated draw cuts it so too. Drawn straight into the target, it is cut only by
// the clip rectangle. Where a glyph has no ink, what its neighbour drew stays.
TEST_F(Text, IsCutToItsMeasuredBoxThroughTheWorkImage) {
  const int font =
      test::CreateDataFont({.glyphs = {{U'/', {"...#", "..#.", ".#..", "#..."}, {-1, -1}, 1}}, .metrics = {2, 0, 8}});
  DrawTextWithFont({1, 1}, "//", {White(), font});
  EXPECT_EQ(TakeArt({0, 0, 5, 4}), (Art{"...##", "..##.", ".##..", "##..."}));

  BlendByAdding();
  const Art cut{".....", "..##.", ".##..", ".#..."};
  DrawTextWithFont({1, 1}, "//", {White(), font});
  EXPECT_EQ(TakeArt({0, 0, 5, 4}), cut);
  DrawRotatedTextWithFont({1, 1}, {}, {}, "//", {White(), font});
  EXPECT_EQ(TakeArt({0, 0, 5, 4}), cut);

  // Vertical, the box starts at the line's left and the text's top, and reaches right and down to the ink.
  DrawTextWithFont({4, 1}, "//", {White(), font, 0, kVertical});
  EXPECT_EQ(TakeArt({2, 0, 8, 5}), (Art{"......", "..#...", "..##..", "...##.", "....#."}));
}

// A glyph that reaches right of the text's box, here 2 pixels wide, shows whole through the work image as it does
// drawn directly, whether or not the box has room for an italic font's lean.
TEST_F(Text, ShowsAGlyphWholeRightOfItsBox) {
  for (const bool italic : {false, true}) {
    const int font = test::CreateDataFont(
        {.glyphs = {{U'I', {"########"}, {}, 2}}, .metrics = {.height = 1, .cellWidth = 8}, .italic = italic});
    for (const BlendMode mode : {BlendMode::kAdd, BlendMode::kNone}) {
      SetBlendModeAndParam(mode, 255);
      DrawTextWithFont({0, 0}, "I", {White(), font});
      EXPECT_EQ(TakeArt({0, 0, 10, 1}), Art{"########.."}) << italic << ' ' << std::to_underlying(mode);
    }
  }
}

// Scaled, the text is drawn into the work image at its corner and clipped to the box of its lines, so of a glyph that
// starts a pixel left of and above the pen, nothing lands left of or above the text's position; its middle shows.
TEST_F(Text, IsScaledFromWithinItsLinesBox) {
  const int font = test::CreateDataFont({.glyphs = {{U'/', {"..#", ".#.", "#.."}, {-1, -1}, 1}}, .metrics = {2, 0, 8}});
  for (const double rate : {1.0, 2.0}) {
    EXPECT_EQ(DrawScaledTextWithFontF({10, 10}, {rate, rate}, "/", {White(), font}), 0);
    const Art art = TakeArt({0, 0, 20, 20});
    for (int y = 0; y < 20; ++y) {
      const std::string outside = y < 10 ? art[y] : art[y].substr(0, 10);
      EXPECT_EQ(outside.find('#'), std::string::npos) << rate << " row " << y << ": " << art[y];
    }
    EXPECT_EQ(art[10][10], '#') << rate;
  }

  // Below its line, 1 pixel high, the box reaches down to the ink: the last row of a stroke 4 pixels long shows.
  const int tall = test::CreateDataFont({.glyphs = {{U'|', {"#", "#", "#", "#"}, {}, 1}}, .metrics = {1, 0, 8}});
  for (const double rate : {1.0, 2.0}) {
    DrawScaledTextWithFontF({10, 10}, {rate, rate}, "|", {White(), tall});
    EXPECT_EQ(TakeArt({10, 0, 11, 20})[int(10 + 4 * rate - 1)], "#") << rate;
  }
}

TEST_F(Text, LeavesOutLeadingAndHeedsTheLineSpacing) {
  test::FontData data = SmallFont();
  data.metrics = {.height = 10, .heightAdjustment = 6, .cellWidth = 8};
  const int font = test::CreateDataFont(data);
  DrawTextWithFont({0, 1}, "-\n-", {White(), font});
  EXPECT_EQ(TakeArt({0, 0, 1, 5}), (Art{"#", ".", ".", ".", "#"}));
  SetFontLineSpacing(2, font);
  DrawTextWithFont({0, 1}, "-\n-", {White(), font});
  EXPECT_EQ(TakeArt({0, 0, 1, 5}), (Art{"#", ".", "#", ".", "."}));
}

TEST_F(Text, KeepsBlackThroughTheWorkImage) {
  const int edged = test::CreateDataFont(SmallFont(), 1);
  DrawTextWithFont({0, 0}, "-", {White(), edged, Blue()});
  SetBrightnessColor(0, 0, 0);
  SetBlendModeAndParam(BlendMode::kMultiply, 255);
  DrawTextWithFont({2, 1}, "-", {White(), font_});
  EXPECT_EQ(TakeArt({0, 2, 6, 5}), (Art{".ooo..", "o#....", ".ooo.."}));
}

// Glyphs drawn again come in the colours of the draw, not of the one before, whether a blended text, one of alpha or a
// drawn edge.
TEST_F(Text, TakesTheColoursOfEachDrawThroughTheWorkImage) {
  BlendByAdding();
  const int edged = test::CreateDataFont(SmallFont(), 1);
  DrawTextWithFont({0, 0}, "L", {White(), font_});
  DrawTextWithFont({3, 0}, "L", {Blue(), font_});
  DrawTextWithFont({6, 0}, "L", {White(), font_});
  EXPECT_EQ(TakeArt({0, 0, 9, 4}), (Art{".........", ".#..o..#.", ".#..o..#.", ".##.oo.##"}));
  DrawTextWithFont({0, 0}, "-", {White(), edged, Blue()});
  DrawTextWithFont({0, 3}, "-", {Blue(), edged, White()});
  EXPECT_EQ(TakeArt({0, 2, 6, 8}), (Art{".ooo..", "o###o.", ".ooo..", ".###..", "#ooo#.", ".###.."}));
}

TEST_F(Text, IsScaledWithoutWhatTheWorkImageHeldBefore) {
  const int solid = test::CreateDataFont({.glyphs = {{U'X', Art(8, "########")}}});
  BlendByAdding();
  DrawTextWithFont({0, 0}, "XXXXXXXX\nXXXXXXXX\nXXXXXXXX", {White(), solid});
  ClearDrawTarget();
  DrawScaledTextWithFontF({0, 0}, {0.25, 0.25}, "X", {White(), solid});
  EXPECT_EQ(TakeArt({0, 0, 6, 5}), (Art{"###...", "###...", "###...", "......", "......"}));

  DrawRotatedTextWithFont({4, 4}, {2, 1}, {{1, 3}}, "L", {White(), font_});
  EXPECT_EQ(TakeArt({3, 2, 9, 5}), (Art{".##...", ".##...", ".####."}));

  // Vertical text turns about a point along and across its lines, as on a device: here the start of the glyph box.
  DrawRotatedTextWithFont({20, 20}, {}, {{1, 1}, std::numbers::pi / 2}, "L", {White(), font_, 0, kVertical});
  EXPECT_EQ(TakeArt({16, 16, 22, 21}), (Art{"......", "..##..", "...#..", "...#..", "......"}));

  for (const double scale : {0.0, -3.0, 1e30, std::nan("")}) {
    EXPECT_EQ(DrawScaledTextWithFontF({1e30f, -1e30f}, {scale, scale}, "X\nX", {White(), solid, 0, kVertical}), 0);
    EXPECT_EQ(
        DrawRotatedTextWithFont({std::numeric_limits<int>::max(), 9}, {scale, 1}, {{}, scale}, "X", {White(), solid}),
        0);
  }
}

// Two vertical lines reach 4 pixels left of the first. At 1.1 times that is 4.4, so the text starts at 10 - 4.4.
TEST_F(Text, PlacesScaledVerticalTextByTheWholeOffset) {
  DrawScaledTextWithFontW({10, 0}, {1.1, 1}, u"L\nL", {White(), font_, 0, kVertical});
  const Art art = TakeArt({0, 2, 16, 3});
  EXPECT_EQ(art.front().find('#'), 5u) << art.front();
}

TEST_F(Text, IsSqueezedToNothingByARateOf0) {
  const int solid = test::CreateDataFont({.glyphs = {{U'X', Art(8, "########")}}});
  for (const TextScale scale : {TextScale{0, 1}, {1, 0}, {0, 0}, {std::nan(""), 1}}) {
    EXPECT_EQ(DrawScaledTextWithFontF({2, 2}, scale, "XX", {White(), solid}), 0);
    EXPECT_EQ(TakeArt({0, 0, 8, 8}), Art(8, "........")) << scale.x << " x " << scale.y;
  }
}

TEST_F(Text, ShowsAllItsLinesThroughAMask) {
  SetupMaskScreen();
  DrawTextWithFont({0, 0}, "\n\n\n\n-", {White(), font_});
  ClearMaskScreenTo(true);
  DrawTextWithFont({4, 0}, "\n\n\n\n-", {White(), font_});
  ReleaseMaskScreen();
  EXPECT_EQ(TakeArt({0, 18, 8, 19}), Art{"###....."});
}

TEST_F(Text, DrawsImageGlyphsInPlaceInTheTextColour) {
  const int graph = CreateGraphFromBaseImageSimple(test::MakeImage({2, 1}, [](int, int) { return 0xFFFFFF; }));
  ASSERT_EQ(AddImageGlyph(font_, "L", graph, {}, 9), 0);
  ASSERT_EQ(AddImageGlyph(font_, "L", graph, {1, 2}, 4), 0);
  BlendByAdding();
  DrawTextWithFont({20, 20}, "L-", {Blue(), font_});
  EXPECT_EQ(TakeArt({20, 22, 28, 23}), Art{".oo.ooo."});
  EXPECT_EQ(GetBrightnessColor(), (Rgba{255, 255, 255}));

  // A graph that is not there stands for no character, which keeps its own glyph.
  EXPECT_EQ(AddImageGlyph(font_, "-", 12345, {}, 1), -1);
  EXPECT_EQ(MeasureTextWidthWithFont("-", font_), 4);

  for (char16_t code = 0x100; code < 0x1FF; ++code) ASSERT_EQ(AddImageGlyphW(font_, {&code, 1}, graph, {}, 1), 0);
  EXPECT_EQ(AddImageGlyph(font_, "M", graph, {}, 1), -1);
}

// Glyphs are drawn in the order of the text, each over those before it, be they pictures or glyphs in memory: the L
// over the first picture, and the second picture over the L.
TEST_F(Text, LaysEachGlyphOverThoseBeforeIt) {
  const int graph = CreateGraphFromBaseImageSimple(test::MakeImage({3, 1}, [](int, int) { return 0x0000FF; }));
  ASSERT_EQ(AddImageGlyph(font_, "-", graph, {-1, 3}, 0), 0);
  DrawTextWithFont({1, 0}, "-L-", {White(), font_});
  EXPECT_EQ(TakeArt({0, 1, 7, 4}), (Art{"..#....", "..#....", "oo#ooo."}));
}

TEST_F(Text, CutsAGlyphThatOverrunsItsCell) {
  SetFontCacheCharCount(1);
  const int font = test::CreateDataFont({.glyphs = {{U'X', Art(90, std::string(90, '#'))}}, .metrics = {6, 0, 6}}, 1);
  DrawTextWithFont({0, 0}, "X", {White(), font, Blue()});
  EXPECT_EQ(TakeArt({0, 6, 9, 9}), (Art{"o######o.", ".oooooo..", "........."}));
}

TEST_F(Text, ReportsAnInvalidFont) {
  const test::LogCapture log;
  EXPECT_EQ(DrawTextWithFont({}, "", {.font = 5}), -1);
  EXPECT_EQ(DrawTextWithFontW({}, u"", {.font = 5}), 0);
  EXPECT_EQ(MeasureTextWidthWithFontW(u"L", 5), -1);
  EXPECT_EQ(log.Text(), "");
  EXPECT_EQ(DrawTextWithFontW({}, u"L", {.font = 5}), -1);
  EXPECT_EQ(log.Text(), "フォントハンドル値が異常です\n");
}

// The font has no "?": each look-up of it, in every draw and every measure, fails and says so.
TEST_F(Text, ReportsEveryGlyphThatCannotBeCached) {
  const test::LogCapture log;
  constexpr std::string_view kLine = "テキストキャッシュの追加に失敗しました\n";
  EXPECT_EQ(DrawTextWithFont({}, "?L?", {White(), font_}), 0);
  EXPECT_EQ(DrawTextWithFont({}, "?", {White(), font_}), 0);
  EXPECT_EQ(MeasureTextWidthWithFont("L?", font_), 3);
  std::string expected;
  for (int i = 0; i < 4; ++i) expected += kLine;
  EXPECT_EQ(log.Text(), expected);
}

TEST_F(Text, ComesFromSoundFontDataOnly) {
  test::FontData old = SmallFont();
  old.version = 0;
  EXPECT_EQ(MeasureTextWidthWithFont("L-", test::CreateDataFont(old)), 7);
  EXPECT_EQ(GetFontHandleState(test::CreateDataFont({.bitsPerPixel = 8}, 2))->style.type,
            FontType::kAntialiasingEdge8x8);
  EXPECT_EQ(GetFontHandleState(font_)->face, u"Test");

  const std::vector<std::byte> sound = test::EncodeFontData(SmallFont());
  const auto patched = [&](std::size_t position, std::uint32_t value) {
    std::vector<std::byte> image = sound;
    StoreLittleEndian(&image[position], value);
    return CreateFontFromDataImage(image);
  };
  EXPECT_EQ(patched(0, 0), -1) << "magic";
  EXPECT_EQ(patched(4, 2), -1) << "version";
  EXPECT_EQ(patched(8, 0xFFFFFFFF), -1) << "pixel offset";
  EXPECT_EQ(patched(16, 5), -1) << "glyph count";
  EXPECT_EQ(patched(16, 0x08000001), -1) << "glyph count that wraps";
  EXPECT_EQ(CreateFontFromDataImage(std::span(sound).first(40)), -1);
  EXPECT_EQ(test::CreateDataFont({.metrics = {8, 0, 60000}}), -1);

  // Only the glyphs whose pixels are missing or overlong are lost.
  EXPECT_EQ(MeasureTextWidthWithFont("L𠮷", CreateFontFromDataImage(std::span(sound).first(sound.size() - 1))), 3);
  EXPECT_EQ(MeasureTextWidthWithFont("L-", patched(12, 0)), 3);
}

}  // namespace
}  // namespace varur
