// Font handles, the default font and the glyph cache, over the stand-in for the system's fonts.
#include <gmock/gmock.h>

#include <algorithm>

#include "../pixel_art.h"
#include "media/base/async_load.h"
#include "media/base/handle.h"
#include "media/base/memory.h"
#include "media/font/default_font.h"
#include "media/font/draw_text.h"
#include "media/font/font_system.h"
#include "media/graphics/graph.h"
#include "media/graphics/screen.h"
#include "media/text/convert.h"
#include "support/log_capture/log_capture.h"
#include "support/native/font/block_font.h"

namespace varur {
namespace {

using test::BlockFonts;

// value() throws if the handle has no state, which fails the test at once instead of comparing a
// made-up style.
FontStyle StyleOf(int font) { return GetFontHandleState(font).value().style; }

// Measuring alone brings glyphs into the cache, so this returns the characters that were not there
// yet. An empty result means that all were found.
std::u32string RasterizedFor(std::u16string_view text, int font) {
  BlockFonts().rasterized.clear();
  MeasureTextWidthWithFontW(text, font);
  return BlockFonts().rasterized;
}

// Each test gets graphics, and with them the font system, started anew. Handles and settings do
// not carry over from one test to the next.
class Fonts : public testing::Test {
  const test::RunningGraphics graphics_;
};

TEST_F(Fonts, SettleWhatIsLeftToDefault) {
  EXPECT_EQ(StyleOf(CreateFontByName("")), (FontStyle{16, 6, FontType::kNormal, CharSet::kUtf8, 0}));
  // An edge type without a size gets an edge of 1, and a size without an edge type is dropped.
  EXPECT_EQ(StyleOf(CreateFontByName("", {.type = FontType::kEdge})).edgeSize, 1);
  EXPECT_EQ(StyleOf(CreateFontByName("", {.edgeSize = 5})).edgeSize, 0);

  test::SetInstalledFaces({{u"Here"}});
  // The leading @ is not part of the name looked up: "@Here" is treated as installed, while "Gone"
  // falls to the system's character set.
  EXPECT_EQ(StyleOf(CreateFontByName("@Here")).charSet, CharSet::kUtf8);
  EXPECT_EQ(StyleOf(CreateFontByName("Gone")).charSet, kSystemCharSet);
  // Both counts in one number: 1 * 10 + 0.
  EXPECT_EQ(CountFontsNamed("Here") * 10 + CountFontsNamed("Gone"), 10);
  EXPECT_EQ(CountFontsNamed(""), 1);  // some font is installed

  const int japanese = CreateFontByName("Gone", {.charSet = CharSet::kShiftJis});
  // The literal is split because a hex escape takes every hex digit that follows, and "a" is one.
  // The two bytes are one character of 16, and "a" adds 8.
  EXPECT_EQ(MeasureTextWidthWithFont("\x82\xA0"
                                     "a",
                                     japanese),
            24);
  SetFontCharCodeFormat(CharCodeFormat::kWindows1252, japanese);
  EXPECT_EQ(MeasureTextWidthWithFont("\xE9\xE8", japanese), 16);

  // With 8-bit colour antialiasing is given up, but the edge is kept.
  ChangeScreenGraphMode(test::kDrawingScreen, 8);
  EXPECT_EQ(StyleOf(CreateFontByName("", {.type = FontType::kAntialiasingEdge})).type, FontType::kEdge);
  EXPECT_EQ(MeasureTextWidthWithFont("あ", CreateFontByName("", {.type = FontType::kAntialiasing4x4})), 16);
}

TEST_F(Fonts, AreAskedForWithTheirLeadingAndSamplingScale) {
  // The pair A V is listed twice, and the width measured below shows that the later entry counts.
  BlockFonts() = {.leadingPercent = 20, .kerning = {{U'A', U'V', 99}, {U'A', U'V', -18}}};
  const int font = CreateFontByName("", {.size = 20, .thickness = 4, .type = FontType::kAntialiasing8x8});
  ASSERT_EQ(BlockFonts().requests.size(), 2u);
  // The first request is 20 * 8 = 160 high. A fifth of the height is leading, so the font is asked
  // for again at 200, of which 160 remain for the glyphs.
  EXPECT_EQ(BlockFonts().requests[0].height, 160);
  EXPECT_EQ(BlockFonts().requests[1].height, 200);
  EXPECT_EQ(BlockFonts().requests[1].weight, 400);
  // Two advances of 10, less the kerning of 18 / 8, which comes to 2.
  EXPECT_EQ(MeasureTextWidthWithFont("AV", font), 18);

  BlockFonts() = {.hasOutlines = false};
  const int bitmapFont = CreateFontByName("", {.size = 20, .type = FontType::kAntialiasingEdge8x8});
  EXPECT_EQ(StyleOf(bitmapFont).type, FontType::kEdge);
  // The character's 20 and an edge of 1 on either side.
  EXPECT_EQ(MeasureTextWidthWithFont("あ", bitmapFont), 22);
}

TEST_F(Fonts, LiveUntilDeletedOrReset) {
  // Sixteen times this size is beyond an int. Creation has to refuse it, not wrap around to a size
  // that seems possible.
  EXPECT_EQ(CreateFontByName("", {.size = 1 << 30, .type = FontType::kAntialiasing16x16}), -1);
  EXPECT_EQ(CreateFontByName("", {.type = FontType::kEdge, .edgeSize = 1 << 30}), -1);

  EnableAsyncLoad(true);
  const int font = CreateFontByName("", {.size = 30});
  EnableAsyncLoad(false);
  // Measuring gives the finished font's width although its creation was asked for under
  // asynchronous loading.
  EXPECT_EQ(MeasureTextWidthWithFont("あ", font), 30);
  // Starts as true to show that registering the pointer already writes false to it.
  bool deleted = true;
  SetFontDeletedFlagPointer(font, &deleted);
  EXPECT_FALSE(deleted);

  // Two handles are taken before the loop, font among them. The refused creations above have used
  // up none.
  int count = 2;
  while (CreateFontByName("") >= 0) ++count;
  EXPECT_EQ(count, 256);
  ResetAllFonts();
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(IsFontHandleValid(font));
  EXPECT_EQ(MeasureTextWidthDefaultFont("aあ"), 24);
}

// A font's cache, its working coverage and its face live in tracked memory until it is deleted.
TEST_F(Fonts, AreInTrackedMemory) {
  const test::LogCapture log;
  const std::size_t blocks = GetTrackedAllocCount();
  // A name too long for the string's own buffer needs a block on the heap, which must be tracked
  // and returned as well.
  const int font = CreateFontByName("A face whose name is longer than a string holds", {.size = 20});
  ASSERT_GE(font, 0);
  DumpTrackedAllocs();
  for (const char* file : {"/glyph_cache.cpp ", "font/coverage.h ", "stem_typeface.cpp "})
    EXPECT_THAT(log.Text(), testing::HasSubstr(file)) << file;
  DeleteHandleObject(font);
  EXPECT_EQ(GetTrackedAllocCount(), blocks);
}

TEST_F(Fonts, GiveAwayTheOldestCell) {
  // The count applies to fonts created after it, so it has to come before CreateFontByName.
  SetFontCacheCharCount(3);
  const int font = CreateFontByName("", {.size = 8});
  BlockFonts().batches = 0;
  // Repeats are rasterized once and the line break takes no cell, so the text just fills the three
  // cells.
  EXPECT_EQ(RasterizedFor(u"abab\nc", font), U"abc");
  EXPECT_EQ(BlockFonts().batches, 1);
  EXPECT_EQ(RasterizedFor(u"cba", font), U"");
  // With a variation selector "c" is a character of its own and needs a cell. The one given away
  // is that of "a", although "a" was looked up last: being found does not make a cell newer.
  EXPECT_EQ(RasterizedFor(u"c\U000E0100", font), U"c");
  EXPECT_EQ(RasterizedFor(u"bc", font), U"");
  EXPECT_EQ(RasterizedFor(u"a", font), U"a");

  ClearDrawTarget();
  // Six different glyphs pass through three cells in one call, so each has to be drawn before its
  // cell is given away. Their widths, 8 or 4 each, add up to 36.
  DrawTextWithFont({0, 0}, "あbいdeう", {White(), font});
  EXPECT_EQ(TakeArt({0, 1, 36, 2}), Art{".######..##..######..##..##..######."});
}

TEST_F(Fonts, StartAndEndOnce) {
  // The fixture has already started the system, so a second start is refused.
  EXPECT_EQ(StartFontSystem(), -1);
  EXPECT_EQ(GetFontUsesTextureCache(kDefaultFont), 0);
  EXPECT_EQ(GetFontUsesTextureCache(12345), -1);
  EXPECT_EQ(EndFontSystem(), 0);
  EXPECT_EQ(EndFontSystem(), -1);
  EXPECT_EQ(RestoreAllFonts(), -1);
  // Started again so that the fixture finds a running system when it closes.
  EXPECT_EQ(StartFontSystem(), 0);
}

TEST_F(Fonts, ResetToWhatTheDefaultFontIsAndWeighAsAsked) {
  GetCurrentDefaultFont();
  BlockFonts().requests.clear();
  // The reset itself makes the default font again; the requests are not waiting for the next use.
  ASSERT_EQ(ResetAllFonts(), 0);
  ASSERT_FALSE(BlockFonts().requests.empty());
  EXPECT_EQ(BlockFonts().requests.front().face, u"ＭＳ ゴシック");

  CreateFontByName("", {.thickness = 12});
  EXPECT_EQ(BlockFonts().requests.back().weight, 1200);
}

TEST_F(Fonts, FormatTextInTheDefaultFontsCode) {
  ASSERT_EQ(SetFontCharCodeFormat(CharCodeFormat::kShiftJis, kDefaultFont), 0);
  // The code set through kDefaultFont is stored with the real handle and can only be read back
  // there.
  EXPECT_EQ(GetFontCharCodeFormat(kDefaultFont), std::nullopt);
  EXPECT_EQ(GetFontCharCodeFormat(GetCurrentDefaultFont()), CharCodeFormat::kShiftJis);
  BlockFonts().rasterized.clear();
  // Only the format string is in the font's Shift_JIS. The argument for %s is UTF-8, so the two
  // have to be converted apart.
  EXPECT_EQ(DrawTextFormatted({0, 0}, White(), "\x82\xA0%d%s", 7, "\xE3\x81\x84"), 0);
  EXPECT_EQ(BlockFonts().rasterized, U"あ7い");
}

TEST_F(Fonts, KeepOnlySoManyCharactersBeyondSixteenBits) {
  const int font = CreateFontByName("", {.size = 4});
  // The surrogate pair of U+20000 + i; from i = 1024 on the high half moves up by one.
  const auto pair = [](int i) { return std::u16string{char16_t(0xD840 + i / 1024), char16_t(0xDC00 + i % 1024)}; };
  // These are 1025 characters, one more than are kept, so the first is forgotten and the second is
  // still there.
  for (int i = 0; i <= 1024; ++i) RasterizedFor(pair(i), font);
  EXPECT_EQ(RasterizedFor(pair(1), font), U"");
  EXPECT_EQ(RasterizedFor(pair(0), font), U"\U00020000");
}

TEST(DefaultFont, FollowsItsSettings) {
  const test::RunningGraphics graphics(GraphicsApi::kSoftware, test::kDrawingScreen, [] { SetDefaultFontSize(20); });
  EXPECT_EQ(GetFontHandleSize(kDefaultFont), 20);
  // Counts the requests a change causes. GetCurrentDefaultFont is needed because a change of
  // settings may wait until the font is next used.
  const auto remakes = [](auto change) {
    BlockFonts().requests.clear();
    change();
    GetCurrentDefaultFont();
    return BlockFonts().requests.size();
  };
  EXPECT_EQ(remakes([] { SetDefaultFontName("One", CharSet::kUtf8); }), 1u);
  EXPECT_EQ(remakes([] { SetDefaultFontName("One", CharSet::kUtf8); }), 0u);
  EXPECT_EQ(remakes([] { SetDefaultFontName("One", CharSet::kWestern); }), 1u);
  EXPECT_EQ(remakes([] { SetDefaultFontThickness(-1); }), 0u);
  EXPECT_EQ(remakes([] { DeleteHandleGeneric(GetCurrentDefaultFont()); }), 1u);
  // No face keeps the one there is, also when the font has to be made again.
  EXPECT_EQ(remakes([] { SetDefaultFontName("", CharSet::kWestern); }), 0u);
  EXPECT_EQ(remakes([] { DeleteHandleGeneric(GetCurrentDefaultFont()); }), 1u);
  EXPECT_EQ(GetFontHandleState(kDefaultFont)->face, u"One");

  SetDefaultFontSettings(u"Two", {.size = 10, .type = FontType::kAntialiasing, .edgeSize = 2});
  SetDefaultFontSpacing(3);
  ResetAllFonts();
  EXPECT_EQ(StyleOf(kDefaultFont).type, FontType::kAntialiasingEdge);
  ChangeScreenGraphMode({64, 64}, 8);
  EXPECT_EQ(GetFontHandleState(kDefaultFont)->face, u"Two");
  // The character's 10, an edge of 2 on either side and the spacing of 3.
  EXPECT_EQ(MeasureTextWidthDefaultFont("あ"), 17);
  // The font is compared by what was asked for, not by the type it was reduced to. Otherwise every
  // use would make it again.
  EXPECT_EQ(remakes([] {}), 0u) << "although it has lost its antialiasing";
}

TEST(DefaultFont, IsBuiltInWhenTheSystemHasNone) {
  const test::RunningGraphics graphics(GraphicsApi::kSoftware, test::kDrawingScreen,
                                       [] { BlockFonts().refusesFonts = true; });
  EXPECT_EQ(CreateFontByName("Any"), -1);
  DeleteAllGraphHandles();
  // Six rows of sixteen characters. After 112 the next step no longer fits a signed char and turns
  // negative, which ends the loop.
  for (char first = ' '; first > 0; first = static_cast<char>(first + 16)) {
    for (int i = 0; i < 16; ++i) DrawTextFormatted({i * 8, first - ' '}, White(), "%c", first + i);
  }
  test::KeepDrawTarget("built_in_font");
  ClearDrawTarget();

  // The built-in font has no あ, which takes no room: only "T" and "-" count, with 8 each.
  EXPECT_EQ(MeasureTextWidthDefaultFont("Tあ-"), 16);
  // Made again, it keeps the spacing that the default font was given.
  SetDefaultFontSpacing(2);
  DeleteHandleGeneric(GetCurrentDefaultFont());
  // Two advances of 8, each with the spacing of 2.
  EXPECT_EQ(MeasureTextWidthDefaultFont("TT"), 20);
  SetDefaultFontSpacing(0);
  DrawTextDefaultFont({0, 0}, "あTT", White());
  EXPECT_EQ(TakeArt({0, 1, 16, 3}), (Art{".#####...#####..", "...#.......#...."}));
}

}  // namespace
}  // namespace varur
