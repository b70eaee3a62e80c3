#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <iterator>
#include <numbers>
#include <numeric>

#include "images.h"

namespace varur::raster {
namespace {

TEST(Blit, StaysInsideTheDrawAreaAndTheTarget) {
  Canvas canvas({5, 3});
  canvas.state.area = {1, -9, 99, 99};
  const MemImg source = Numbered({3, 3});
  for (const Point at : {Point{0, -1}, {4, 2}, {INT_MAX, 0}, {INT_MIN, INT_MAX}}) {
    Blit(canvas.image, canvas.state, {source}, at);
  }
  EXPECT_EQ(PictureOf(canvas.image), (Picture{".56..", ".89..", "....1"}));
}

TEST(Blit, RefusesImagesThatDoNotGoTogether) {
  const MemImgDrawState state{.area = {0, 0, 4, 4}};
  for (const auto& [from, to] : {std::pair{k16, k32}, {k32, k16}, {k32, k32Alpha}, {k32, k32Palette}, {k8, k8}}) {
    MemImg target = Filled({4, 1}, to);
    Blit(target, state, {Filled({4, 1}, from, 1)}, {});
    EXPECT_EQ(RowOf(target), Pixels(4));
  }

  Canvas canvas({4, 1});
  canvas.state.blendImageTable.fill(255);
  const MemImg tooSmall = Filled({3, 1}, k8);
  Blit(canvas.image, canvas.state, {Filled({4, 1}, k32, 9), false, &tooSmall}, {});
  Blit(canvas.image, canvas.state, {MemImg()}, {});
  EXPECT_EQ(RowOf(canvas.image), Pixels(4));
}

// Each pixel is read right before its own place is written, rows from the top and pixels from the left, so a draw
// to the right or below reads what it has just written.
TEST(Blit, DrawsAnImageOntoItselfPixelAfterPixel) {
  const struct {
    MemImgLayout layout;
    BlendMode mode;
    Size size;
    Rect from;
    Point at;
    Pixels expected;
  } cases[] = {
      {k32, BlendMode::kNone, {10, 1}, {0, 0, 8, 1}, {1, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 10}},
      {k32, BlendMode::kAdd, {10, 1}, {0, 0, 8, 1}, {1, 0}, {1, 3, 6, 10, 15, 21, 28, 36, 45, 10}},
      {k16, BlendMode::kNone, {6, 1}, {0, 0, 5, 1}, {1, 0}, {1, 1, 1, 1, 1, 1}},
      {k16, BlendMode::kAdd, {6, 1}, {0, 0, 5, 1}, {1, 0}, {1, 3, 6, 10, 15, 21}},
      {k32, BlendMode::kAdd, {10, 1}, {2, 0, 10, 1}, {1, 0}, {1, 5, 7, 9, 11, 13, 15, 17, 19, 10}},
      {k32, BlendMode::kNone, {4, 3}, {0, 0, 4, 2}, {0, 1}, {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    MemImg image = Numbered(c.size, c.layout);
    const MemImgDrawState state{image.Bounds(), c.mode};
    Blit(image, state, {image.MakeView(c.from).value()}, c.at);
    Pixels pixels;
    for (int y = 0; y < c.size.height; ++y) std::ranges::copy(RowOf(image, y), std::back_inserter(pixels));
    EXPECT_EQ(pixels, c.expected) << &c - cases;
  }
}

TEST(Blit, BlendImageFollowsTheSource) {
  Canvas canvas({4, 2});
  canvas.state.blendMode = BlendMode::kNone;
  std::iota(canvas.state.blendImageTable.begin(), canvas.state.blendImageTable.end(), 1);
  const MemImg white = Filled({3, 1}, k32, 0xFF);
  const MemImg levels = Numbered({5, 2}, k8);
  Blit(canvas.image, canvas.state, {white, false, &levels}, {-1, 0});
  BlitStretch(canvas.image, canvas.state, {white, false, &levels}, {4, 1, -2, 2});
  EXPECT_EQ(PictureOf(canvas.image), (Picture{"23..", "2211"}));
}

TEST(BlitStretch, SamplesAtTheCornerOfEachPixel) {
  const struct {
    int from, to, areaStart;
    std::string expected;
  } cases[] = {
      {0, 12, 0, "111223334455"},
      {0, 12, 3, "...223334455"},
      {12, 0, 0, "555443332211"},
      {12, 0, 3, "...443332211"},
      {1, 3, 0, ".13........."},
      {5, 0, 0, "54321......."},
      {2, 7, 0, "..12345....."},
      {4, 4, 0, "............"},
      {-70000, 12, 0, "555555555555"},
      {12, 20, 0, "............"},
      {INT_MIN, INT_MAX, 0, "333333333333"},
  };
  for (const auto& c : cases) {
    Canvas row({12, 1});
    row.state.area.left = c.areaStart;
    BlitStretch(row.image, row.state, {Numbered({5, 1})}, {c.from, 0, c.to, 1});
    EXPECT_EQ(PictureOf(row.image)[0], c.expected);

    Canvas column({1, 12});
    column.state.area.top = c.areaStart;
    BlitStretch(column.image, column.state, {Numbered({1, 5})}, {0, c.from, 1, c.to});
    const Picture rows = PictureOf(column.image);
    EXPECT_EQ(std::accumulate(rows.begin(), rows.end(), std::string()), c.expected);
  }
}

// As the plain blit, a stretch reads as it goes, from the top row and the left: each target row fetches its source
// pixels afresh, and a source pixel once for the run of target pixels it covers, so a later run may read what an
// earlier one has written. Every image counts up from 1, and each case adds the part `from` of it onto `to`.
TEST(BlitStretch, DrawsAnImageOntoItselfAsItGoes) {
  const struct {
    Size size;
    Rect from, to;
    Pixels expected;
  } cases[] = {
      // Source columns 0, 0, 1, 1, 2, 2, 3, 3 onto pixels 1 to 8; each second run reads a pixel already added to.
      {{10, 1}, {0, 0, 4, 1}, {1, 0, 9, 1}, {1, 3, 4, 7, 8, 10, 11, 15, 16, 10}},
      // Pixel 0 is added to in the first run, which still adds its old 1 to pixel 1.
      {{4, 1}, {0, 0, 2, 1}, {0, 0, 4, 1}, {2, 3, 6, 7}},
      // Mirrored: source columns 1, 1, 0, 0; the second run reads pixel 0 after the first run added 2 to it.
      {{4, 1}, {0, 0, 2, 1}, {4, 0, 0, 1}, {3, 4, 6, 7}},
      // Rows 0, 0, 1 onto rows 1 to 3: the last reads row 1 once rows 1 and 2 have been written.
      {{1, 4}, {0, 0, 1, 2}, {0, 1, 1, 4}, {1, 3, 4, 7}},
  };
  for (const auto& c : cases) {
    MemImg image = Numbered(c.size);
    const MemImgDrawState state{image.Bounds(), BlendMode::kAdd};
    BlitStretch(image, state, {image.MakeView(c.from).value()}, c.to);
    Pixels pixels;
    for (int y = 0; y < c.size.height; ++y) std::ranges::copy(RowOf(image, y), std::back_inserter(pixels));
    EXPECT_EQ(pixels, c.expected) << &c - cases;
  }
}

TEST(Walkers, DrawRowsLongerThanOneRun) {
  const MemImg source = Numbered({5000, 1}, k16);
  MemImg target = Filled({5000, 2}, k16);
  const MemImgDrawState state{target.Bounds()};
  Blit(target, state, {source, true}, {});
  BlitStretch(target, state, {source}, {0, 2, 5000, 1});
  EXPECT_EQ(RowOf(target, 0), RowOf(source));
  EXPECT_EQ(RowOf(target, 1), RowOf(source));
}

TEST(BlitRotate, TurnsScalesAndMirrorsAboutTheCenter) {
  const struct {
    Rotation rotation;
    Picture expected;
  } cases[] = {
      {{{3, 2}}, {"......", ".1234.", ".5678.", "......"}},
      {{{3, 2}, std::numbers::pi_v<float> / 2}, {"...51.", "...62.", "...73.", "...84."}},
      {{{3, 2}, 0, 2, 2}, {"122334", "122334", "566778", "566778"}},
      {{{3, 2}, 0, -1, 1}, {"......", "..4321", "..8765", "......"}},
      // Mirrored images are two triangles, which cover the same pixels.
      {{.center = {3, 2}, .mirrorX = true}, {"......", ".4321.", ".8765.", "......"}},
      {{.center = {3, 2}, .mirrorY = true}, {"......", ".5678.", ".1234.", "......"}},
      {{.center = {3, 2}, .mirrorX = true, .mirrorY = true}, {"......", ".8765.", ".4321.", "......"}},
  };
  for (const auto& c : cases) {
    Canvas canvas({6, 4});
    canvas.state.blendMode = BlendMode::kNone;
    BlitRotate(canvas.image, canvas.state, {Numbered({4, 2})}, c.rotation);
    EXPECT_EQ(PictureOf(canvas.image), c.expected) << "case " << &c - cases;
  }
}

// A turn reads each source pixel right before it writes its own target pixel, so an image turned onto itself may read
// what the draw has written. The part `from` of an image that counts up from 1 is added onto it.
TEST(BlitRotate, DrawsAnImageOntoItselfPixelAfterPixel) {
  const struct {
    Size size;
    Rect from;
    Rotation rotation;
    Pixels expected;
  } cases[] = {
      // Source columns 0 to 3 onto pixels 1 to 4, each read after the pixel before has been added to.
      {{6, 1}, {0, 0, 4, 1}, {{3, 0}}, {1, 3, 6, 10, 15, 6}},
      // Twice as wide: source columns 0, 0, 1, 1 onto pixels 0 to 3; pixel 1 reads pixel 0 once it holds 2.
      {{6, 1}, {0, 0, 2, 1}, {{2, 0}, 0, 2, 1}, {2, 4, 7, 8, 5, 6}},
  };
  for (const auto& c : cases) {
    MemImg image = Numbered(c.size);
    const MemImgDrawState state{image.Bounds(), BlendMode::kAdd};
    BlitRotate(image, state, {image.MakeView(c.from).value()}, c.rotation);
    EXPECT_EQ(RowOf(image), c.expected) << &c - cases;
  }
}

int FloorDivide(int a, int b) { return a / b - (a % b < 0 ? 1 : 0); }

// Draws `source` turned into `canvas`, and expects each pixel of `area` to show the source pixel at `sourceAt`, and
// every other pixel to stay black.
struct TurnedDraw {
  Size source;
  Rotation rotation;
  Size canvas;
  Rect area;
  std::function<Point(int x, int y)> sourceAt;
};

void ExpectTurnedDraw(const TurnedDraw& draw) {
  Canvas canvas(draw.canvas);
  canvas.state.area = draw.area;
  canvas.state.blendMode = BlendMode::kNone;
  const MemImg source = Numbered(draw.source);
  BlitRotate(canvas.image, canvas.state, {source}, draw.rotation);
  for (int y = 0; y < draw.canvas.height; ++y) {
    for (int x = 0; x < draw.canvas.width; ++x) {
      const Point from = draw.sourceAt(x, y);
      const bool shown = draw.area.Contains(Point{x, y}) && source.Bounds().Contains(from);
      ASSERT_EQ(PixelAt(canvas.image, x, y), shown ? PixelAt(source, from.x, from.y) : 0) << "at " << x << ", " << y;
    }
  }
}

// Each target pixel shows the source pixel under its top-left corner, however far along the row or down the box it
// lies and wherever the draw area cuts the box. Ten times as large, a 32 x 2 source gives each of its pixels ten
// columns and ten rows, and column 320 and row 20, past its corners, stay empty.
TEST(BlitRotate, KeepsSourcePixelsEvenOverLongRowsAndColumns) {
  ExpectTurnedDraw({{32, 2}, {{160, 10}, 0, 10, 10}, {322, 22}, {0, 0, 322, 22}, [](int x, int y) {
                      return Point{x / 10, y / 10};
                    }});
  // Turned a quarter clockwise: rows run down the source, columns back along its height.
  ExpectTurnedDraw(
      {{32, 2}, {{10, 160}, std::numbers::pi_v<float> / 2, 10, 10}, {22, 322}, {0, 0, 22, 322}, [](int x, int y) {
         return Point{FloorDivide(y - 160, 10) + 16, FloorDivide(20 - x, 10)};
       }});
  // The area starts right of and below the centre, and the source pixels keep their columns and rows.
  ExpectTurnedDraw({{12, 4}, {{20, 6}, 0, 3, 3}, {40, 14}, {25, 7, 40, 14}, [](int x, int y) {
                      return Point{FloorDivide(x - 20, 3) + 6, FloorDivide(y - 6, 3) + 2};
                    }});
}

// The middle source pixel of a 5 x 3 source covers the centre's pixel and the 19 right of and below it, so the image
// reaches 60 pixels right of and 40 below the centre, past the margin of the corners at 50 and 30.
TEST(BlitRotate, ShowsAllOfAnOddSizedImageAtLargeScales) {
  ExpectTurnedDraw({{5, 3}, {{60, 40}, 0, 20, 20}, {130, 90}, {0, 0, 130, 90}, [](int x, int y) {
                      return Point{FloorDivide(x - 60, 20) + 2, FloorDivide(y - 40, 20) + 1};
                    }});
}

TEST(BlitRotate, DrawsNothingForMeaninglessGeometry) {
  Canvas canvas({4, 1});
  for (const Rotation& rotation : {Rotation{{}, 0, 0, 1},
                                   {{}, 0, 1, NAN},
                                   {{}, INFINITY},
                                   {{}, 1, INFINITY, 1},
                                   {{INT_MAX, INT_MIN}, 1},
                                   {{INT_MIN, 0}, 0, 1, 1, true}}) {
    BlitRotate(canvas.image, canvas.state, {Numbered({4, 4})}, rotation);
  }
  EXPECT_EQ(RowOf(canvas.image), Pixels(4));
}

TEST(BlitRotate, ReachesTheFarEndOfAVeryTallImage) {
  Canvas canvas({1, 2});
  canvas.state.blendMode = BlendMode::kNone;
  BlitRotate(canvas.image, canvas.state, {Numbered({1, 20000})}, {{0, -9999}});
  EXPECT_EQ(PixelAt(canvas.image, 0, 0), 20000u);
  EXPECT_EQ(PixelAt(canvas.image, 0, 1), 0u);
}

}  // namespace
}  // namespace varur::raster
