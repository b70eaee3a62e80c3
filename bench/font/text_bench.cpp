// A screen of cached text in the type that games use most, against the bare blits of as many images with alpha.
#include <random>

#include "harness/compare.h"
#include "media/font/draw_text.h"
#include "media/graphics/draw_state.h"
#include "media/raster/draw.h"
#include "media/text/convert.h"
#include "support/drawing/drawing.h"
#include "support/font_data/font_data.h"

namespace varur {
namespace {

constexpr Size kScreen{1280, 720};
constexpr int kGlyphSide = 24;  // with its edge of 1
// 50 columns of 24 pixels take 1,200 of the 1,280, and 28 lines take 672 of the 720. All 1,400
// glyphs of a pass therefore lie within the screen and none is clipped.
constexpr int kColumns = 50;
constexpr int kLines = 28;
// The 50 codes from here end at U+3073. All are hiragana, and each fits one UTF-16 unit.
constexpr char16_t kFirstCode = u'あ';

// Strokes with soft sides, as unpredictable from pixel to pixel as real glyphs are.
test::DataGlyph Scribble(char32_t code, std::minstd_rand& random) {
  constexpr int kBody = kGlyphSide - 2;
  test::DataGlyph glyph{code, std::vector(kBody, std::string(kBody, '.')), {}, kBody};
  for (int stroke = 0; stroke < 6; ++stroke) {
    // At most 19, so the third pixel of the stroke's width lands on 21, the last row or column of
    // the 22.
    const int across = random() % (kBody - 2);
    // Starts at 0 to 7 and stops before 15 to 22, so a stroke is at least 8 pixels long and stays
    // inside the body.
    for (int along = random() % 8, end = kBody - random() % 8; along < end; ++along) {
      // Odd strokes run down and even ones across, each three pixels wide with a different shade
      // on either side of the middle.
      for (int i = 0; i < 3; ++i)
        (stroke % 2 ? glyph.rows[along][across + i] : glyph.rows[across + i][along]) = "6#9"[i];
    }
  }
  return glyph;
}

void DrawCachedText(benchmark::State& state) {
  const test::RunningGraphics graphics(GraphicsApi::kSoftware, kScreen);
  std::minstd_rand random;
  test::FontData data{.bitsPerPixel = 4, .metrics = {kGlyphSide - 2, 0, kGlyphSide}};
  std::u16string line;
  for (int i = 0; i < kColumns; ++i) {
    // Each character goes into the text and into the font together, so the line has no character
    // without a glyph.
    line += static_cast<char16_t>(kFirstCode + i);
    data.glyphs.push_back(Scribble(line.back(), random));
  }
  // Converted once, ahead of the loop, to keep the conversion out of the timing.
  const std::string text = FromUtf16(line);
  const TextStyle style{MakeScreenColorCode(255, 255, 255), test::CreateDataFont(data, 1)};
  for (auto _ : state) {
    for (int y = 0; y < kLines; ++y) DrawTextWithFont({0, y * kGlyphSide}, text, style);
  }
}

void BlitAlphaImages(benchmark::State& state) {
  const test::RunningGraphics graphics(GraphicsApi::kSoftware, kScreen);
  std::vector<MemImg> images;
  for (int i = 0; i < kColumns; ++i) {
    images.push_back(
        MemImg::Setup({kGlyphSide, kGlyphSide}, {.format = MemImgFormat::kXrgb8888, .alpha = true}).value());
    // Every pixel is white at about half alpha, so none can be skipped as clear or copied as
    // opaque.
    images.back().FillRaw(0x80FFFFFF);
  }
  const DrawState& draw = GetDrawState();
  for (auto _ : state) {
    for (int y = 0; y < kLines; ++y) {
      for (int x = 0; x < kColumns; ++x) {
        raster::Blit(*draw.softwareTarget, draw.software, {images[x], true}, {x * kGlyphSide, y * kGlyphSide});
      }
    }
  }
}

const bench::Comparison kCachedText("font/cached-text", DrawCachedText, "alpha blits", BlitAlphaImages);

}  // namespace
}  // namespace varur
