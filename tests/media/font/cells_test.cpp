// From a source's pixels to those in a cache's cell.
#include <gmock/gmock.h>

#include <algorithm>

#include "media/base/bytes.h"
#include "media/font/glyph_cache.h"
#include "media/image/image_operations.h"

namespace varur {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Rows = std::vector<std::vector<int>>;

// Makes a glyph of one row, as wide as there are values. The value that means fully covered is
// given apart, since the same byte is a different share under k16 and k255.
Coverage MakeCoverage(FullCoverage full, const Bytes& row) {
  Coverage coverage;
  coverage.size = {static_cast<int>(row.size()), 1};
  coverage.bytes.assign(row.begin(), row.end());
  coverage.full = full;
  return coverage;
}

// Rows come first: the result is indexed [y][x], while valueAt takes x before y.
Rows Read(Size size, auto valueAt) {
  Rows rows(size.height);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) rows[y].push_back(valueAt(x, y));
  }
  return rows;
}

// Reads back the glyph with its edge on all sides. Cell 1 is used rather than 0, so that a wrong
// cell offset shows. Glyph and edge together must fit the 16 pixels of a cell, which are also the
// step from row to row.
Rows InMemory(FontType type, int edge, const Coverage& glyph) {
  const auto cells = MemoryCells::Make({16, type, edge, 2});
  cells->Write(1, glyph);
  return Read({glyph.size.width + 2 * edge, 1 + 2 * edge}, [&](int x, int y) { return cells->Pixels(1)[y * 16 + x]; });
}

// The alpha of the body, and of the edge if there is one.
std::pair<Rows, Rows> InTexture(FontType type, int edge, const Coverage& glyph) {
  // Cell 3 of a 32 by 32 sheet is the one at 16,16, and the glyph starts one pixel further in, at
  // 17,17. The edge's half lies 32 to the right of the body's, hence 49.
  const auto cells = TextureCells::Make({16, type, edge}, {{32, 32}, 4});
  cells->Write(3, glyph);
  const Size size{glyph.size.width + 2 * edge, 1 + 2 * edge};
  const auto layer = [&](int left) {
    return Read(size, [&](int x, int y) { return ReadPixel(cells->Image(), {left + x, 17 + y}).alpha; });
  };
  return {layer(17), HasEdge(type) ? layer(49) : Rows{}};
}

TEST(Coverage, RoundsMetricsDownOntoTheSamplingGrid) {
  const Bytes solid(64, 0xFF);
  // 70 / 8 is 8.75 and becomes 9, so the advance is not cut down as the offsets are.
  EXPECT_EQ(MeasureGlyph({.scale = 8, .advance = 70}).advance, 9);
  // -1/16 gives 0 and -5/16 gives -1. Rounding down alone would make both -1, and rounding towards
  // zero alone would make both 0.
  EXPECT_EQ(MeasureGlyph({.scale = 16, .pixels = solid, .offset = {-1, 0}}).offset.x, 0);
  EXPECT_EQ(MeasureGlyph({.scale = 16, .pixels = solid, .offset = {-5, 0}}).offset.x, -1);

  // One empty row joins the first band, which pushes the fourth row into a second.
  const Bytes rows{0xF8, 0xF8, 0xF8, 0x38};
  const SourceGlyph source{.scale = 4, .pixels = rows, .size = {5, 4}, .pitch = 1, .offset = {0, -3}};
  const Glyph glyph = MeasureGlyph(source);
  EXPECT_EQ(glyph.offset.y, -1);
  ASSERT_EQ(glyph.size, (Size{2, 2}));
  Coverage coverage;
  ReadCoverage(source, glyph.size, Shading::kCoarse, coverage);
  EXPECT_THAT(coverage.bytes, testing::ElementsAre(12, 3, 2, 1));
}

TEST(Coverage, BringsEveryFormatToTheCachesLevels) {
  using enum GlyphFormat;
  using enum FullCoverage;
  // All sample rows of a glyph are alike, so a pixel's coverage is its covered columns times the
  // scale.
  const auto repeated = [](const Bytes& row, int count) {
    Bytes bytes;
    while (count-- > 0) bytes.insert(bytes.end(), row.begin(), row.end());
    return bytes;
  };
  // Coarse levels end at 16; fine ones end at fineFull. At scale 8, 0x07 covers 3 of the second
  // pixel's 8 columns: 3 * 8 = 24 of 64 when fine, 6 of 16 when coarse. At scale 16 a full pixel
  // has 256 samples, which a byte cannot hold, so it is held at 255.
  const struct {
    GlyphFormat format;
    int scale;
    Bytes pixels;
    Bytes coarse;
    Bytes fine;
    FullCoverage fineFull;
  } kCases[] = {
      {kBits, 1, {0b1010'0000}, {1, 0, 1}, {1, 0, 1}, k1},
      {kNonZeroBytes, 1, {0, 38, 1}, {0, 1, 1}, {0, 1, 1}, k1},
      {kNibbles, 1, {0x07, 0xF0}, {0, 8, 16}, {0, 29, 64}, k64},
      {kBytesTo64, 1, {3, 33, 64}, {0, 8, 16}, {3, 33, 64}, k64},
      {kBytesTo255, 1, {15, 128, 255}, {0, 8, 16}, {15, 128, 255}, k255},
      {kBits, 4, repeated({0xF1, 0x00}, 4), {16, 4, 0}, {64, 16, 0}, k64},
      {kBits, 8, repeated({0xFF, 0x07, 0}, 8), {16, 6, 0}, {64, 24, 0}, k64},
      {kBits, 16, repeated({0xFF, 0xFF, 0x0F, 0x80, 0, 0}, 16), {16, 5, 0}, {255, 80, 0}, k255},
  };
  for (const auto& [format, scale, pixels, coarse, fine, fineFull] : kCases) {
    const SourceGlyph source{format, scale, pixels, {3 * scale, scale}, static_cast<int>(pixels.size()) / scale};
    Coverage coverage;
    ReadCoverage(source, {3, 1}, Shading::kCoarse, coverage);
    EXPECT_THAT(coverage.bytes, testing::ElementsAreArray(coarse));
    // The same object is read into again, so the second reading has to replace the first one's
    // bytes and not add to them.
    ReadCoverage(source, {3, 1}, Shading::kFine, coverage);
    EXPECT_THAT(coverage.bytes, testing::ElementsAreArray(fine));
    EXPECT_EQ(coverage.full, fineFull);
  }
}

TEST(MemoryCells, HoldBodyAndEdgeInOneByte) {
  using enum FullCoverage;
  const Coverage dot = MakeCoverage(k1, {1});
  // Sixteen levels and zero are squeezed into four bits, rounding down: 9 * 15 / 16 gives 8, and 1
  // gives 0.
  EXPECT_EQ(InMemory(FontType::kAntialiasing, 0, MakeCoverage(k16, {0, 1, 9, 16})), (Rows{{0, 0, 8, 15}}));
  // Bitmap fonts draw two levels: a covered pixel is as full as in a texture.
  EXPECT_EQ(InMemory(FontType::kAntialiasing, 0, MakeCoverage(k1, {1, 0})), (Rows{{15, 0}}));
  // The low half of the byte is the body and the high half the edge. An edge of 1 reaches the four
  // direct neighbours but not the corners.
  EXPECT_EQ(InMemory(FontType::kAntialiasingEdge, 1, dot), (Rows{{0, 0xF0, 0}, {0xF0, 0x0F, 0xF0}, {0, 0xF0, 0}}));
  // Without antialiasing the byte is a plain mark instead: 1 for the body, 2 for the edge.
  EXPECT_EQ(InMemory(FontType::kEdge, 0, dot), (Rows{{1}}));
  EXPECT_EQ(InMemory(FontType::kEdge, 1, dot), (Rows{{0, 2, 0}, {2, 1, 2}, {0, 2, 0}}));
  // The empty pixel between 9 and 16 is reached by both edges and keeps the stronger, 0xF0, not
  // their sum.
  EXPECT_EQ(InMemory(FontType::kAntialiasingEdge, 1, MakeCoverage(k16, {9, 0, 16})),
            (Rows{{0, 0x80, 0, 0xF0, 0}, {0x80, 0x08, 0xF0, 0x0F, 0xF0}, {0, 0x80, 0, 0xF0, 0}}));

  // The areas include the dot itself, which is marked 1 and not 2, hence area - 1.
  for (const auto& [edge, area] : {std::pair{2, 21}, {3, 29}, {4, 69}}) {
    int marked = 0;
    for (const auto& row : InMemory(FontType::kEdge, edge, dot)) marked += std::ranges::count(row, 2);
    EXPECT_EQ(marked, area - 1) << edge;
  }
  // With an edge of 5 the picture is 11 by 11 and the dot is at [5][5]. The edge touches the
  // middle of each side, and the corners stay clear.
  const Rows disc = InMemory(FontType::kEdge, 5, dot);
  EXPECT_EQ((std::vector{disc[0][0], disc[0][5], disc[5][0], disc[2][2], disc[5][5], disc[10][5], disc[10][10]}),
            (std::vector{0, 2, 2, 2, 1, 2, 0}));
}

TEST(MemoryCells, MixTextAndEdgeByTheirLevels) {
  const auto cells = MemoryCells::Make({8, FontType::kAntialiasingEdge, 1});
  // The table is indexed by the cell's whole byte, so text and edge are mixed once for each pair
  // of levels. A full body hides the edge, as 0x3F shows.
  const InkTable& ink = cells->Ink({MemImgFormat::kXrgb8888, 0xFF0000, 0x0000FF});
  EXPECT_EQ(ink[0x3F], 0xFFFF0000);
  EXPECT_EQ(ink[0xF0], 0xF00000FF);
  EXPECT_EQ(ink[0xF8], 233u << 24 | 139 << 16 | 115);  // The body's share is 140 of 256.
  // In 16-bit formats the alpha sits above the colour's 16 bits. The shares are the same as
  // before: 31 * 140 / 256 is 16 and 31 * 116 / 256 is 14.
  EXPECT_EQ(cells->Ink({MemImgFormat::kRgb565, 0xF800, 0x001F})[0xF8], 233u << 16 | 16 << 11 | 14);
  // Without an edge a full body ends at alpha 0xF0, not at the 0xFF it has in a font with one.
  EXPECT_EQ(MemoryCells::Make({8, FontType::kAntialiasing})->Ink({.text = 0x123456})[15], 0xF0123456);
}

// Through the last ink a cell is asked for, and as it holds now.
TEST(MemoryCells, GiveTheirPixelsThroughTheLastInk) {
  const auto cells = MemoryCells::Make({8, FontType::kAntialiasingEdge, 1, 2});
  cells->Write(1, MakeCoverage(FullCoverage::k16, {9, 0, 16}));
  const auto inked = [&](int x, int y) {
    return LoadLittleEndian<std::uint32_t>(cells->InkedPixels(1) + (y * 8 + x) * sizeof(std::uint32_t));
  };
  cells->Ink({MemImgFormat::kXrgb8888, 0xFF0000, 0x0000FF});
  EXPECT_EQ((std::vector{inked(0, 0), inked(3, 0), inked(3, 1)}), (std::vector{0u, 0xF00000FFu, 0xFFFF0000u}));
  // Nothing is written between the two inks: the cell's pixels must follow the new colours by
  // themselves.
  cells->Ink({MemImgFormat::kXrgb8888, 0x00FF00, 0});
  EXPECT_EQ((std::vector{inked(0, 0), inked(3, 0), inked(3, 1)}), (std::vector{0u, 0xF0000000u, 0xFF00FF00u}));
  // The reverse order: a glyph written after Ink must appear in the colours chosen before, with no
  // further call to Ink.
  cells->Write(1, MakeCoverage(FullCoverage::k16, {16}));
  EXPECT_EQ((std::vector{inked(0, 0), inked(0, 1), inked(1, 1)}), (std::vector{0u, 0xF0000000u, 0xFF00FF00u}));
}

TEST(TextureCells, HoldBodyAndEdgeInTwoHalves) {
  using enum FullCoverage;
  // One of 64 is 255 / 64, rounded down to 3. The texture keeps levels that a four-bit cell would
  // lose.
  EXPECT_EQ(InTexture(FontType::kAntialiasing, 0, MakeCoverage(k64, {0, 1, 64})).first, (Rows{{0, 3, 255}}));

  const auto [body, edge] = InTexture(FontType::kEdge, 1, MakeCoverage(k1, {1}));
  EXPECT_EQ(body, (Rows{{0, 0, 0}, {0, 255, 0}, {0, 0, 0}}));
  // Here an edge of 1 fills the corners too, unlike in a memory cell. Under the full body it is
  // left out.
  EXPECT_EQ(edge, (Rows{{255, 255, 255}, {255, 0, 255}, {255, 255, 255}}));

  // Two stamps of a half make three quarters.
  const auto edgeRow = [](FullCoverage full, const Bytes& row) {
    return InTexture(FontType::kAntialiasingEdge, 1, MakeCoverage(full, row)).second[1];
  };
  // The second stamp covers half of what the first left open: 127 and half of the remaining 128
  // make 191.
  EXPECT_EQ(edgeRow(k64, {32, 0, 32}), (std::vector{127, 0, 191, 0, 127}));
  EXPECT_EQ(edgeRow(k64, {64, 64}), (std::vector{255, 0, 0, 255}));
  EXPECT_EQ(edgeRow(k255, {255, 128}), (std::vector{254, 127, 254, 127}));
}

TEST(GlyphCells, AreCountedByTheirSize) {
  // The count is what fits the sheet, so it can exceed the wish: 100 cells of 16 get 256 by 128,
  // which holds 128. It also has a ceiling: 512 by 256 would hold 2048 cells of 8, but 2024 are
  // given. With an edge the size is that of one half, so 128 wide already fills a texture of 256.
  // A cell larger than the texture gives a count of 0.
  const struct {
    CellDesign design;
    int maxTexture;
    Size size;
    int count;
  } kSheets[] = {{{16}, 1024, {512, 512}, 1024},
                 {{.side = 16, .wantedCount = 100}, 1024, {256, 128}, 128},
                 {{8}, 1024, {512, 256}, 2024},
                 {{200}, 4096, {1024, 512}, 10},
                 {{16, FontType::kEdge}, 256, {128, 256}, 128},
                 {{264}, 256, {256, 256}, 0}};
  for (const auto& [design, maxTexture, size, count] : kSheets) {
    const CellSheet sheet = PlanCellSheet(design, maxTexture, {640, 480});
    EXPECT_EQ(sheet.size, size) << design.side;
    EXPECT_EQ(sheet.count, count) << design.side;
  }
  for (const auto& [side, count] : {std::pair{24, 568}, {200, 20}, {8, 2024}}) {
    EXPECT_EQ(MemoryCells::Make({side})->Count(), count);
  }
}

}  // namespace
}  // namespace varur
