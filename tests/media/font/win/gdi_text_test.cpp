// Real text through GDI, in the Japanese font that the set-up installs.
#include <gtest/gtest.h>

#include <algorithm>

#include "../pixel_art.h"
#include "media/font/draw_text.h"
#include "media/font/win/gdi_glyphs.h"
#include "media/graphics/draw_shape.h"
#include "support/log_capture/log_capture.h"

namespace varur {
namespace {

// Draws and measures text in fonts that GDI rasterizes, and checks the pixels by loose bounds,
// since the exact shapes belong to the installed font. Most tests start the graphics first, then
// create a font by name, draw white text with a blue edge colour and read the target back. The
// parameterized tests repeat this under each graphics API, while one test drives the rasterizer on
// a bare device context without any graphics running.
constexpr std::string_view kFace = "VL Gothic";

using enum FontType;
constexpr FontType kTypes[] = {kNormal,
                               kEdge,
                               kAntialiasing,
                               kAntialiasingEdge,
                               kAntialiasing4x4,
                               kAntialiasingEdge4x4,
                               kAntialiasing8x8,
                               kAntialiasingEdge8x8,
                               kAntialiasing16x16,
                               kAntialiasingEdge16x16};

// Of the pixels that are more red than not.
Rect InkBounds(const test::Picture& picture) {
  // Starts inside out, so the first pixel found sets every side. With no such pixel it stays so,
  // and Width() and Height() come out negative.
  Rect bounds{picture.size.width, picture.size.height, 0, 0};
  for (int y = 0; y < picture.size.height; ++y) {
    for (int x = 0; x < picture.size.width; ++x) {
      // White is 0xFFFFFF and the blue edge 0x0000FF, so this keeps the glyph's body and drops its
      // edge.
      if (picture.At(x, y) < 0x800000) continue;
      bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1), y + 1};
    }
  }
  return bounds;
}

// Clears before drawing, not after, so the text stays on the target until the next call.
test::Picture Drawn(std::string_view text, int font) {
  ClearDrawTarget();
  DrawTextWithFont({20, 20}, text, {White(), font, Blue()});
  return test::ReadDrawTarget();
}

TEST(GdiText, FindsInstalledFaces) {
  const test::RunningGraphics graphics;
  EXPECT_EQ(CountFontsNamed(kFace), 1);
  EXPECT_EQ(CountFontsNamed(kFace, CharSet::kShiftJis), 1);
  EXPECT_EQ(CountFontsNamed("No Such Face"), 0);
  EXPECT_EQ(CountFontsNamed(""), 1);  // every family is enumerated, and some font is installed
  EXPECT_EQ(GetFontHandleState(kDefaultFont)->face, u"ＭＳ ゴシック");
  EXPECT_GT(MeasureTextWidthWithFont("a", CreateFontByName("No Such Face")), 0);
}

class GdiTextInEitherCache : public testing::TestWithParam<GraphicsApi> {};
INSTANTIATE_TEST_SUITE_P(, GdiTextInEitherCache,
                         testing::Values(GraphicsApi::kSoftware, GraphicsApi::kDirect3D11, GraphicsApi::kDirect3D9));

TEST_P(GdiTextInEitherCache, HasTheSameShapeInEveryType) {
  const test::RunningGraphics graphics(GetParam());
  const test::LogCapture log;
  for (const FontType type : kTypes) {
    SCOPED_TRACE(std::to_underlying(type));
    const int font = CreateFontByName(kFace, {.size = 40, .thickness = 4, .type = type, .edgeSize = 2});
    const int edge = HasEdge(type) ? 2 : 0;
    // An edge widens the advance on both sides: 40 + 2 * 2 = 44 with one, 40 without.
    EXPECT_NEAR(MeasureTextWidthWithFont("口", font), 40 + 2 * edge, 1);
    EXPECT_NEAR(MeasureTextWidthWithFont("\u00A0", font), 20 + 2 * edge, 1);

    // A hollow square that fills most of its em.
    const test::Picture picture = Drawn("口", font);
    const Rect ink = InkBounds(picture);
    EXPECT_TRUE((Rect{20, 20, 60 + 2 * edge, 62 + 2 * edge}.Contains(ink)));
    EXPECT_GT(std::min(ink.Width(), ink.Height()), 28);
    // The text starts at 20, so 40 is the middle of a 40 pixel em, and an edge of 2 moves that
    // middle only to 42. Both lie in the hollow.
    EXPECT_EQ(picture.At(40, 40), 0u);
    // Two columns out, not one, because smoothing may leave a faint grey column right beside the
    // ink.
    EXPECT_EQ((picture.At(ink.left - 2, 40) & 0xFF) > 0x40, HasEdge(type));
  }
  EXPECT_EQ(log.Text().find("失敗"), std::string::npos) << log.Text();
}

TEST(GdiText, DrawsCharactersThatTakeSeveralUnits) {
  const test::RunningGraphics graphics;
  const test::LogCapture log;
  const int font = CreateFontByName(kFace, {.size = 32});
  EXPECT_GT(MeasureTextWidthWithFont("𠮟", font), 0);
  // U+E0100 is a variation selector: it must neither draw nor disturb the character before it.
  EXPECT_EQ(Drawn("口\U000E0100", font), Drawn("口", font));
  EXPECT_EQ(log.Text(), "");
}

TEST(GdiText, CanBeWrittenOutWithoutOutlines) {
  // A negative height asks for a 16 pixel em, not a 16 pixel cell, hence the advance of 16 below.
  const GdiObject<HFONT> font(
      CreateFontW(-16, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, NONANTIALIASED_QUALITY, 0, L"VL Gothic"));
  const auto rasterizer = TextOutRasterizer::CreateGlyphDib(nullptr, {30, 30});
  // Declared after the font and the rasterizer, so it is destroyed before them, while both are
  // still selected into it.
  const MemoryDc dc(CreateCompatibleDC(nullptr));
  SelectObject(dc.get(), font.get());
  rasterizer->SelectInto(dc.get());
  const auto inkOf = [&](char32_t code) {
    const SourceGlyph glyph = rasterizer->Rasterize(dc.get(), {code});
    EXPECT_EQ(glyph.advance, 16);
    return std::ssize(glyph.pixels) - std::ranges::count(glyph.pixels, 0);
  };
  EXPECT_GT(inkOf(U'口'), 40);
  EXPECT_NEAR(inkOf(U'一'), 20, 12);
}

TEST_P(GdiTextInEitherCache, LeavesASpecimenToLookAt) {
  const test::RunningGraphics graphics(GetParam(), {800, 600});
  FillRectangleShape({0, 0, 800, 600}, MakeScreenColorCode(70, 110, 140));
  const char* const kText = "勇者は薬草を手に入れた！ Quick jig, gypsy 0123";
  const auto style = [](FontStyle font) { return TextStyle{White(), CreateFontByName(kFace, font)}; };
  // The ten types take the rows from y = 28 to 280, between the default font's line at 4 and the
  // wide edge at 316.
  for (int y = 0; const FontType type : kTypes) {
    EXPECT_EQ(DrawTextWithFont({4, y += 28}, kText, style({.size = 22, .type = type})), 0);
  }
  DrawTextDefaultFont({4, 4}, kText, White());
  DrawTextWithFont({4, 316}, kText, style({.size = 22, .type = kAntialiasingEdge8x8, .edgeSize = 6}));
  DrawTextWithFont({4, 356}, kText, style({.size = 30, .type = kAntialiasing, .italic = true}));
  DrawTextWithFont({4, 390}, "Agjpqy AVATAR", {White(), CreateFontByName("Tahoma", {48, 4, kAntialiasing8x8})});
  TextStyle edged = style({.size = 24, .type = kAntialiasingEdge8x8});
  DrawScaledTextWithFontF({4, 450}, {2, 1.5}, "拡大 Scale", edged);
  DrawRotatedTextWithFont({400, 520}, {1.5, 1.5}, {{60, 12}, -0.4}, "回転 Rotate", edged);
  // Vertical lines advance to the left, so the text starts near the right border.
  edged.direction = TextDirection::kVertical;
  DrawTextWithFont({760, 20}, "縦 Vertical\n二行目", edged);
  test::KeepDrawTarget(Format("gdi_specimen_%d", GetParam()));
}

}  // namespace
}  // namespace varur
