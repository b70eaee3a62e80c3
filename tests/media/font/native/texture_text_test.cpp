// What a device is asked to draw for a text.
#include <gtest/gtest.h>

#include <numbers>

#include "media/font/default_font.h"
#include "media/font/draw_text.h"
#include "media/font/font_record.h"
#include "media/font/text_sheet.h"
#include "media/graphics/graph.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/native/fake_backend.h"
#include "support/drawing/drawing.h"
#include "support/font_data/font_data.h"
#include "support/log_capture/log_capture.h"
#include "support/native/font/block_font.h"

namespace varur {
namespace {

using Calls = FakeBackend::Calls;

// Notes each glyph as: where on the screen < from where in the texture, in which colour.
class GlyphRecorder final : public FakeBackend {
 public:
  static inline Calls glyphs;
  static inline bool refusesTextures = false;
  static inline bool deviceLost = false;

  bool IsDeviceCreated() const override { return !deviceLost; }

  int CreateTextures(GraphOriginalImage& image) override {
    return refusesTextures ? -1 : FakeBackend::CreateTextures(image);
  }
  int DrawGraphAt(const GraphDraw& draw, PointF at, Placement) override {
    const RectF clip = ToFloat(GetDrawState().clip);
    return Record(clip, PointF{clip.left, clip.top} - at + draw.graph.usePositionF);
  }
  int DrawGraphStretched(const GraphDraw& draw, const RectF& corners, Placement) override {
    return Record(corners, draw.graph.usePositionF);
  }
  int DrawGraphQuadBatch(const GraphDraw& draw, std::span<const QuadVertex> v) override {
    return Record({v[0].x, v[0].y, v[3].x, v[3].y},
                  {v[0].u * draw.graph.sizeF.width, v[0].v * draw.graph.sizeF.height});
  }

 private:
  static int Record(const RectF& to, PointF from) {
    EXPECT_TRUE(GetDrawState().drawingText);
    EXPECT_EQ(GetDrawState().blendGraph, -1);
    glyphs.push_back(Format("%.1f,%.1f %.1f,%.1f < %.0f,%.0f %06X", to.left, to.top, to.right, to.bottom, from.x,
                            from.y, GetDrawState().bright));
    return 0;
  }
};

class TextureText : public testing::Test {
 protected:
  // Two cells of 8 pixels, side by side. With an edge of 1 they are of 16.
  static int Font(int edgeSize = 0) {
    SetFontCacheCharCount(2);
    const std::vector<std::string> box(3, "##");
    return test::CreateDataFont({.glyphs = {{U'a', box, {1, 2}, 5}, {U'b', box, {}, 5}, {U'c', {"#."}}}}, edgeSize);
  }

  static Calls Taken() { return std::exchange(GlyphRecorder::glyphs, {}); }
  static int TextureOf(int font) {
    return GetFontHandleObject(font)->Cache().Texture()->Graph(TextureCells::Layer::kBody);
  }
  static int AlphaAt(int font, Point at) {
    return ReadPixel(FakeBackend::PixelsOf(LookupGraphRecord(TextureOf(font))->image->pieces[0]), at).alpha;
  }

  const test::RunningGraphics graphics_{
      GraphicsApi::kDirect3D11, test::kDrawingScreen, [] {
        FakeBackend::Behaviour() = {
          .device = {.subtractBlend = true, .noHalfPixelOffset = true, .maxTextureSize = 256}
        };
        GlyphRecorder::glyphs = {};
        GlyphRecorder::refusesTextures = false;
        GlyphRecorder::deviceLost = false;
        SetBackendFactory(GraphicsApi::kDirect3D11,
                          []() -> std::unique_ptr<Backend> { return std::make_unique<GlyphRecorder>(); });
      }};
};

TEST_F(TextureText, DrawsTheEdgeFirstUnderTheBrightColour) {
  const int font = Font(1);
  const int blendGraph = CreateBlankGraph({8, 8});
  SelectBlendGraph(blendGraph, 10, 20);
  SetBrightnessColor(255, 128, 255);
  ASSERT_EQ(DrawTextWithFont({10, 20}, "ab", {0xFFFF00, font, 0x0000FF}), 0);
  EXPECT_EQ(Taken(), (Calls{"11.0,22.0 15.0,27.0 < 33,1 0000FF", "11.0,22.0 15.0,27.0 < 1,1 FF8000",
                            "17.0,20.0 21.0,25.0 < 49,1 0000FF", "17.0,20.0 21.0,25.0 < 17,1 FF8000"}));
  EXPECT_EQ(
      (std::vector{AlphaAt(font, {17, 1}), AlphaAt(font, {18, 2}), AlphaAt(font, {49, 1}), AlphaAt(font, {50, 2})}),
      (std::vector{0, 255, 255, 0}));

  const DrawState& state = GetDrawState();
  EXPECT_EQ(state.bright, 0xFF80FFu);
  EXPECT_EQ(state.blendGraph, blendGraph);
  EXPECT_EQ(state.blendGraphParams.borderRange, 20);
  EXPECT_FALSE(state.drawingText);
}

TEST_F(TextureText, PlacesScaledAndTurnedGlyphsWithTheirBorders) {
  const TextStyle style{0xFFFFFF, Font()};
  const TextStyle vertical{0xFFFFFF, style.font, 0, TextDirection::kVertical};
  EXPECT_EQ(MeasureScaledTextWidthW(1.5, u"aaa", style.font), 22);
  EXPECT_EQ(MeasureScaledTextWidthW(0.5, u"a\naa", style.font), 5);
  // Along vertical lines the horizontal scale does not apply.
  EXPECT_EQ(MeasureScaledTextWidthW(2, u"aa", 0, -1, style.font, TextDirection::kVertical), 10);

  DrawScaledTextWithFontF({10.5f, 20}, {2, 3}, "\n a", style);
  DrawTextWithFont({50, 20}, "\na", vertical);
  DrawScaledTextWithFontF({50, 20}, {2, 3}, "a", vertical);
  DrawRotatedTextWithFont({50, 50}, {2, 3}, {{4, 0}, std::numbers::pi / 2}, "a", style);
  // Unscaled vertical glyphs on whole pixels leave out the border along their lines, which the others draw.
  EXPECT_EQ(Taken(), (Calls{"10.5,47.0 18.5,62.0 < 0,0 FFFFFF", "49.0,21.0 44.0,23.0 < 1,0 FFFFFF",
                            "64.0,20.0 54.0,32.0 < 0,0 FFFFFF", "47.0,42.0 32.0,50.0 < 0,0 FFFFFF"}));

  GetDrawState().device.noHalfPixelOffset = false;
  DrawTextWithFont({50, 20}, "a", vertical);
  DrawRotatedTextWithFont({50, 50}, {}, {}, "a", {0xFFFFFF, Font(1)});
  EXPECT_EQ(Taken(), (Calls{"56.5,20.5 51.5,22.5 < 1,0 FFFFFF", "49.5,50.5 55.5,57.5 < 32,0 000000",
                            "49.5,50.5 55.5,57.5 < 0,0 FFFFFF"}));
}

TEST_F(TextureText, ComesBackAfterItsTextureIsLost) {
  const int font = Font();
  SetFontSpacing(4, font);
  const auto expectDrawnAfresh = [&] {
    DrawTextWithFont({0, 0}, "b", {0xFFFFFF, font});
    EXPECT_EQ(Taken(), Calls{"0.0,0.0 2.0,3.0 < 1,1 FFFFFF"});
    EXPECT_EQ(AlphaAt(font, {2, 3}), 255);
  };
  MeasureTextWidthWithFont("ab", font);
  DeleteAllGraphHandles();
  EXPECT_EQ(AlphaAt(font, {10, 3}), 255);
  DeleteHandleGeneric(TextureOf(font));
  expectDrawnAfresh();

  MeasureTextWidthWithFont("ac", font);
  EXPECT_EQ(AlphaAt(font, {2, 3}), 0) << "the cell has been given away";
  ResetDeviceKeepMode();
  expectDrawnAfresh();
  EXPECT_EQ(GetFontSpacing(font), 4);

  // A texture that cannot be made again is asked for again at every draw, until it can.
  DeleteHandleGeneric(TextureOf(font));
  GlyphRecorder::refusesTextures = true;
  for (int i = 0; i < 2; ++i) {
    DrawTextWithFont({0, 0}, "b", {0xFFFFFF, font});
    EXPECT_EQ(Taken(), Calls{});
  }
  GlyphRecorder::refusesTextures = false;
  expectDrawnAfresh();

  const int graphs = GetGraphHandleCount();
  DeleteHandleGeneric(Font(1));
  EXPECT_EQ(GetGraphHandleCount(), graphs);
}

// A cell larger than the device's textures is as a texture that cannot be made.
TEST_F(TextureText, KeepsInMemoryACellLargerThanTheDevicesTextures) {
  EXPECT_EQ(GetFontUsesTextureCache(CreateFontByName("", {.size = 250})), 1);
  const test::LogCapture log;
  const int font = CreateFontByName("", {.size = 260});
  ASSERT_GE(font, 0);
  EXPECT_EQ(GetFontUsesTextureCache(font), 0);
  EXPECT_GT(MeasureTextWidthWithFont("ab", font), 0);
  EXPECT_EQ(log.Text(), "テクスチャ文字キャッシュの作成に失敗しました\n");
}

// A font whose texture cannot be made keeps its glyphs in memory, and the device draws them through the text sheet:
// the whole text as one block, with a clear border, in pieces that fit the sheet.
TEST_F(TextureText, IsDrawnFromMemoryWhenItsTextureCannotBeMade) {
  const test::LogCapture log;
  GlyphRecorder::refusesTextures = true;
  const int font = Font();
  EXPECT_FALSE(GetFontUsesTextureCache(font));
  EXPECT_EQ(MeasureTextWidthWithFont("ab", font), 10);
  EXPECT_EQ(DrawTextWithFont({}, "ab", {0xFFFFFF, font}), -1) << "nor can the sheet be made";
  EXPECT_EQ(DrawTextWithFont({}, "ab", {0xFFFFFF, font}), -1);
  EXPECT_EQ(Taken(), Calls{});
  EXPECT_EQ(log.Text(),
            "テクスチャ文字キャッシュの作成に失敗しました\n"
            "メモリ上の文字キャッシュを描画するためのグラフィックの作成に失敗しました\n");

  // The colours are in the sheet's pixels. "a" lies at 1,2 to 3,5 and "b" at 5,0 to 7,3.
  GlyphRecorder::refusesTextures = false;
  const int blendGraph = CreateBlankGraph({8, 8});
  SelectBlendGraph(blendGraph, 10, 20);
  SetBrightnessColor(255, 128, 255);
  ASSERT_EQ(DrawTextWithFont({10, 20}, "ab", {0xFFFF00, font}), 0);
  EXPECT_EQ(Taken(), Calls{"10.0,19.0 18.0,26.0 < 1,1 FFFFFF"});
  const BaseImage& sheet = FakeBackend::PixelsOf(LookupGraphRecord(TextSheet::Get()->Graph())->image->pieces[0]);
  for (const auto& [at, rgba] : std::initializer_list<std::pair<Point, Rgba>>{{{2, 4}, {255, 128, 0, 255}},
                                                                              {{3, 6}, {255, 128, 0, 255}},
                                                                              {{6, 2}, {255, 128, 0, 255}},
                                                                              {{4, 4}, {}},
                                                                              {{1, 1}, {}}}) {
    EXPECT_EQ(ReadPixel(sheet, at), rgba) << at.x << ',' << at.y;
  }
  EXPECT_EQ(GetDrawState().bright, 0xFF80FFu);
  EXPECT_EQ(GetDrawState().blendGraph, blendGraph);

  // A sheet of 256 holds 254 of the block at a time. The second piece's border holds the first piece's last column.
  const std::string text = "b" + std::string(55, 'a');
  DrawScaledTextWithFontF({0.5f, 0}, {1, 1}, text, {0xFFFFFF, font});
  EXPECT_EQ(Taken(), (Calls{"-0.5,-1.0 253.5,6.0 < 1,1 FFFFFF", "253.5,-1.0 279.5,6.0 < 1,1 FFFFFF"}));
  EXPECT_EQ(ReadPixel(sheet, {0, 4}).alpha, 255);
  EXPECT_EQ(ReadPixel(sheet, {1, 4}).alpha, 0);

  // A sheet whose graph has been deleted is made anew.
  DeleteHandleGeneric(TextSheet::Get()->Graph());
  EXPECT_EQ(DrawTextWithFont({10, 20}, "ab", {0xFFFF00, font}), 0);
  EXPECT_EQ(Taken(), Calls{"10.0,19.0 18.0,26.0 < 1,1 FFFFFF"});
}

// Through the text sheet, too, each glyph lies over those before it: what comes before a picture is drawn before it.
// "a" lies at 1,2 to 3,5, the picture of "c" at 5,0 and "b" at 10,0 to 12,3.
TEST_F(TextureText, DrawsGlyphsFromMemoryAndPicturesInTheirOrder) {
  GlyphRecorder::refusesTextures = true;
  const int font = Font();
  GlyphRecorder::refusesTextures = false;
  ASSERT_EQ(AddImageGlyph(font, "c", CreateBlankGraph({2, 2}), {}, 5), 0);
  ASSERT_EQ(DrawTextWithFont({10, 20}, "acb", {0xFFFFFF, font}), 0);
  EXPECT_EQ(Taken(), (Calls{"10.0,21.0 14.0,26.0 < 1,1 FFFFFF", "0.0,0.0 128.0,96.0 < -15,-20 FFFFFF",
                            "19.0,19.0 23.0,24.0 < 1,1 FFFFFF"}));
  // Where no glyph of the sheet has ink, no piece of it is drawn, not even its clear border.
  ASSERT_EQ(DrawTextWithFont({10, 20}, "c", {0xFFFFFF, font}), 0);
  EXPECT_EQ(Taken(), Calls{"0.0,0.0 128.0,96.0 < -10,-20 FFFFFF"});
  ASSERT_EQ(DrawTextWithFont({10, 20}, "cca", {0xFFFFFF, font}), 0);
  EXPECT_EQ(Taken(), (Calls{"0.0,0.0 128.0,96.0 < -10,-20 FFFFFF", "0.0,0.0 128.0,96.0 < -15,-20 FFFFFF",
                            "20.0,21.0 24.0,26.0 < 1,1 FFFFFF"}));
}

TEST_F(TextureText, IsMadeAgainUnderItsHandleForANewDevice) {
  const int font = CreateFontByName("", {.size = 20});
  SetFontCharCodeFormat(CharCodeFormat::kShiftJis, font);
  bool deleted = false;
  SetFontDeletedFlagPointer(font, &deleted);
  const int defaultFont = GetCurrentDefaultFont();
  test::BlockFonts().requests.clear();

  ASSERT_EQ(ResetDeviceKeepMode(), 0);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(GetFontHandleSize(font), 20);
  EXPECT_EQ(GetFontCharCodeFormat(font), CharCodeFormat::kShiftJis);
  EXPECT_EQ(GetCurrentDefaultFont(), defaultFont);
  ASSERT_FALSE(test::BlockFonts().requests.empty());
  EXPECT_EQ(test::BlockFonts().requests.front().face, u"ＭＳ ゴシック");
}

// Its glyphs could reach no texture: drawing draws nothing and is no failure, measuring fails.
TEST_F(TextureText, DrawsNothingWhileTheDeviceIsLost) {
  const int font = Font();
  GlyphRecorder::deviceLost = true;
  EXPECT_EQ(DrawTextWithFont({0, 0}, "ab", {0xFFFFFF, font}), 0);
  EXPECT_EQ(Taken(), Calls{});
  EXPECT_EQ(MeasureTextWidthWithFont("ab", font), -1);
  GlyphRecorder::deviceLost = false;
  EXPECT_EQ(DrawTextWithFont({0, 0}, "a", {0xFFFFFF, font}), 0);
  EXPECT_EQ(Taken().size(), 1u);
}

}  // namespace
}  // namespace varur
