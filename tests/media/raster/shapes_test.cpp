#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "images.h"

namespace varur::raster {
namespace {

// How often `draw` reaches each pixel of a canvas.
Picture Coverage(Size size, const auto& draw) {
  Canvas canvas(size);
  draw(canvas.image, canvas.state);
  return PictureOf(canvas.image);
}

Picture TriangleCoverage(Size size, const std::array<Point, 3>& corners) {
  return Coverage(size, [&](auto&... to) { Triangle(to..., corners, 1); });
}

Picture LineCoverage(Size size, Point from, Point end) {
  return Coverage(size, [&](auto&... to) { Line(to..., from, end, 1); });
}

Picture CircleCoverage(int radius, RoundStyle style) {
  return Coverage({2 * radius + 1, 2 * radius + 1},
                  [&](auto&... to) { Circle(to..., {radius, radius}, radius, 1, style); });
}

Picture OvalCoverage(int width, int height, RoundStyle style) {
  const Point center{std::abs(width), std::abs(height)};
  return Coverage({2 * center.x + 1, 2 * center.y + 1},
                  [&](auto&... to) { Oval(to..., center, {width, height}, 1, style); });
}

constexpr RoundStyle kOutline{};
constexpr RoundStyle kFilled{.filled = true};
constexpr RoundStyle kFilledEven{true, true, true};

TEST(Triangle, CoversBothEndsOfARowButNotTheLastRowInAnyOrder) {
  std::array<Point, 3> corners{{{0, 0}, {4, 0}, {0, 4}}};
  do {
    EXPECT_EQ(TriangleCoverage({6, 5}, corners), (Picture{"11111.", "1111..", "111...", "11....", "......"}));
  } while (std::ranges::next_permutation(corners, {}, [](Point p) { return p.y * 10 + p.x; }).found);
  EXPECT_EQ(TriangleCoverage({3, 2}, {{{1, 0}, {0, 1}, {2, 1}}}), (Picture{".1.", "..."}));
  EXPECT_EQ(TriangleCoverage({3, 2}, {{{0, 0}, {1, 1}, {2, 2}}}), (Picture{"...", "..."}));
}

TEST(Triangle, WalksAboveAndLeftOfTheImageLikeAnywhereElse) {
  EXPECT_EQ(TriangleCoverage({2, 2}, {{{-10, 0}, {-1, 0}, {-10, 8}}}), (Picture{"..", ".."}));

  // Row 4 starts the lower left edge at column 0 and ends on the long edge at 2.5 + 5 x 7 / 9.
  const Picture bentLeft = TriangleCoverage({10, 9}, {{{2, -1}, {0, 4}, {9, 8}}});
  EXPECT_EQ(bentLeft[4], "1111111...");
  EXPECT_EQ(bentLeft[8], "..........");
  EXPECT_EQ(TriangleCoverage({10, 9}, {{{2, -1}, {9, 4}, {0, 8}}})[8], "..........");

  // A quad 16 rows high from row -1 shows rows 0 to 14, as it would one row lower from row 0 to 15.
  const Picture slanted = Coverage({14, 17}, [](auto&... to) {
    Triangle(to..., {{{2, -1}, {12, -1}, {0, 15}}}, 1);
    Triangle(to..., {{{10, 15}, {0, 15}, {12, -1}}}, 1);
  });
  for (int y = 0; y < 15; ++y) EXPECT_NE(slanted[y], "..............") << y;
  EXPECT_EQ(slanted[15], "..............");
  EXPECT_EQ(slanted[0].find('1'), 2u);
}

TEST(Triangle, LowerRightEdgeFallsJustShortOfWholePixels) {
  const Picture picture = TriangleCoverage({34, 40}, {{{11, 6}, {17, 7}, {33, 39}}});
  for (int y = 10; y < 39; y += 2) EXPECT_EQ(picture[y].rfind('1'), 13u + y / 2) << y;
}

TEST(Triangle, FarCornersDoNotWrapAround) {
  EXPECT_EQ(TriangleCoverage({2, 2}, {{{-50000, -50000}, {90000, -9}, {-9, 90000}}}), (Picture{"11", "11"}));
  EXPECT_EQ(TriangleCoverage({2, 2}, {{{INT_MIN, 0}, {INT_MAX, 0}, {0, INT_MAX}}}), (Picture{"..", ".."}));
}

// With one texture place at every corner the place stands still across the triangle: every pixel shows that source
// pixel, or, where it lies outside the source, none.
TEST(Triangle, ShowsOneSourcePixelThroughoutWhenEveryCornerTakesIt) {
  const MemImg source = Numbered({3, 3});
  const auto draw = [&](int u, int v) {
    return Coverage({6, 5},
                    [&](auto&... to) { Triangle(to..., {source}, {{{0, 0, u, v}, {4, 0, u, v}, {0, 4, u, v}}}); });
  };
  EXPECT_EQ(draw(1, 1), (Picture{"55555.", "5555..", "555...", "55....", "......"}));
  EXPECT_EQ(draw(2, 0), (Picture{"33333.", "3333..", "333...", "33....", "......"}));
  for (const auto& [u, v] : {std::pair{3, 0}, {0, 3}, {-1, 1}, {1, -1}}) {
    EXPECT_EQ(draw(u, v), (Picture(5, "......"))) << u << ", " << v;
  }
}

TEST(QuadTransform, MapsEachTexelAndBlendsTheDiagonalTwice) {
  const auto draw = [](auto&... to) { QuadTransform(to..., {Numbered({3, 3})}, {{{0, 0}, {3, 0}, {0, 3}, {3, 3}}}); };
  EXPECT_EQ(Coverage({4, 4}, draw), (Picture{"123.", "45c.", "7g9.", "...."}));
}

// A step of a third of a texel is rounded down, so the steps fall a hair short of each texel's edge. Sampled as it
// stands, the fourth column would still show the first texel and the seventh, past the right corner, the last one;
// a mirrored quad would move one column right.
TEST(QuadTransform, GivesEachTexelAnEvenShareInsideTheCorners) {
  const struct {
    Size source;
    std::array<Point, 4> corners;
    Picture expected;
  } cases[] = {
      {{2, 1}, {{{0, 0}, {6, 0}, {0, 1}, {6, 1}}}, {"111222.."}},
      {{2, 2}, {{{0, 0}, {6, 0}, {0, 3}, {6, 3}}}, {"111222..", "111222..", "333444.."}},
      {{3, 1}, {{{6, 0}, {0, 0}, {6, 1}, {0, 1}}}, {"332211.."}},
  };
  for (const auto& c : cases) {
    Canvas canvas({8, static_cast<int>(c.expected.size())});
    canvas.state.blendMode = BlendMode::kNone;
    QuadTransform(canvas.image, canvas.state, {Numbered(c.source)}, c.corners);
    EXPECT_EQ(PictureOf(canvas.image), c.expected) << "case " << &c - cases;
  }
}

// Over a long row the steps must not drift: a 32-pixel source stretched ten times gives each pixel ten columns, and
// the column of the far corner stays empty, forwards and mirrored.
TEST(QuadTransform, KeepsTexelsEvenOverLongRows) {
  constexpr int kWidth = 32;
  constexpr int kScale = 10;
  const std::string digits = "123456789abcdefghijklmnopqrstuvw";
  std::string forward;
  std::string mirrored;
  for (int x = 0; x < kWidth * kScale; ++x) {
    forward += digits[x / kScale];
    mirrored += digits[kWidth - 1 - x / kScale];
  }
  constexpr int kEnd = kWidth * kScale;
  const struct {
    std::array<Point, 4> corners;
    std::string expected;
  } cases[] = {
      {{{{0, 0}, {kEnd, 0}, {0, 1}, {kEnd, 1}}}, forward + ".."},
      {{{{kEnd, 0}, {0, 0}, {kEnd, 1}, {0, 1}}}, mirrored + ".."},
  };
  for (const auto& c : cases) {
    Canvas canvas({kEnd + 2, 1});
    canvas.state.blendMode = BlendMode::kNone;
    QuadTransform(canvas.image, canvas.state, {Numbered({kWidth, 1})}, c.corners);
    EXPECT_EQ(PictureOf(canvas.image), Picture{c.expected}) << "case " << &c - cases;
  }
}

TEST(FillRect, TakesEdgesInEitherOrderAndClips) {
  Canvas canvas({5, 3});
  canvas.state.area = {1, 0, 9, 9};
  FillRect(canvas.image, canvas.state, {3, 2, 0, 0}, 1);
  FillRect(canvas.image, canvas.state, {INT_MAX, 1, 2, INT_MAX}, 1);
  FillRect(canvas.image, canvas.state, {4, 0, 4, 3}, 1);
  EXPECT_EQ(PictureOf(canvas.image), (Picture{".11..", ".1211", "..111"}));
}

TEST(Line, LeavesOutItsEndPixel) {
  EXPECT_EQ(LineCoverage({5, 3}, {0, 0}, {4, 2}), (Picture{"1....", ".11..", "...1."}));
  EXPECT_EQ(LineCoverage({3, 5}, {0, 0}, {2, 4}), (Picture{"1..", ".1.", ".1.", "..1", "..."}));
  EXPECT_EQ(LineCoverage({3, 3}, {2, 2}, {0, 0}), (Picture{"...", ".1.", "..1"}));
  EXPECT_EQ(LineCoverage({1, 1}, {0, 0}, {0, 0}), (Picture{"."}));

  const LineRecord box[] = {{{0, 0}, {3, 0}, 1}, {{3, 0}, {3, 2}, 2}, {{3, 2}, {0, 2}, 3}, {{0, 2}, {0, 0}, 4}};
  EXPECT_EQ(Coverage({4, 3}, [&](auto&... to) { LineList(to..., box); }), (Picture{"1112", "4..2", "4333"}));
}

TEST(Line, IsClippedNotClamped) {
  EXPECT_EQ(LineCoverage({4, 1}, {-10, 0}, {2, 0}), (Picture{"11.."}));
  EXPECT_EQ(LineCoverage({4, 1}, {2, 0}, {200, 0}), (Picture{"..11"}));
  EXPECT_EQ(LineCoverage({2, 2}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}), (Picture{"1.", ".1"}));
  EXPECT_EQ(LineCoverage({2, 2}, {-10, 10}, {10, -10}), (Picture{"1.", ".."}));
  EXPECT_EQ(LineCoverage({2, 2}, {-10, 5}, {5, -10}), (Picture{"..", ".."}));
  EXPECT_EQ(LineCoverage({2, 2}, {-3, 7}, {7, -3}), (Picture{"..", ".."}));
}

TEST(Circle, OutlineReachesSharedPointsTwice) {
  EXPECT_EQ(CircleCoverage(0, kOutline), (Picture{"4"}));
  EXPECT_EQ(CircleCoverage(1, kOutline), (Picture{".1.", "1.1", ".1."}));
  EXPECT_EQ(CircleCoverage(3, kOutline),
            (Picture{"..111..", ".2...2.", "1.....1", "1.....1", "1.....1", ".2...2.", "..111.."}));
}

TEST(Circle, DiscReachesEachPixelOnce) {
  EXPECT_EQ(CircleCoverage(0, kFilled), (Picture{"1"}));
  EXPECT_EQ(CircleCoverage(4, kFilled), (Picture{"...111...", ".1111111.", ".1111111.", "111111111", "111111111",
                                                 "111111111", ".1111111.", ".1111111.", "...111..."}));
  EXPECT_EQ(CircleCoverage(2, kFilledEven), (Picture{".11..", "1111.", "1111.", ".11..", "....."}));
  EXPECT_EQ(Coverage({2, 5}, [](auto&... to) { Circle(to..., {4, 2}, 3, 1, kFilled); }),
            (Picture{"..", ".1", ".1", ".1", ".."}));
}

TEST(Oval, FillsRowsAtTheirWidest) {
  const auto widths = [](const Picture& picture) {
    std::vector<int> counts;
    for (const std::string& row : picture) counts.push_back(static_cast<int>(std::ranges::count(row, '1')));
    return counts;
  };
  EXPECT_EQ(widths(OvalCoverage(-9, -5, kFilled)), (std::vector{7, 13, 15, 17, 19, 19, 19, 17, 15, 13, 7}));
  EXPECT_EQ(widths(OvalCoverage(9, 5, kFilledEven)), (std::vector{6, 12, 14, 16, 18, 18, 16, 14, 12, 6, 0}));
  EXPECT_EQ(widths(OvalCoverage(5, 9, kFilled)),
            (std::vector{3, 5, 7, 9, 9, 9, 11, 11, 11, 11, 11, 11, 11, 9, 9, 9, 7, 5, 3}));
  EXPECT_EQ(OvalCoverage(6, 6, kFilled), CircleCoverage(6, kFilled));
  EXPECT_EQ(OvalCoverage(1, 0, kFilled), (Picture{"..."}));
}

TEST(Oval, ThinOutlinesOverlapThemselves) {
  EXPECT_EQ(OvalCoverage(6, 1, kOutline), (Picture{"......1......", "122222.222221", "......1......"}));
  EXPECT_EQ(OvalCoverage(1, 3, kOutline), (Picture{".1.", ".2.", ".2.", "1.1", ".2.", ".2.", ".1."}));
}

TEST(Oval, HugeRadiiEndSoon) {
  EXPECT_EQ(Coverage({3, 1}, [](auto&... to) { Oval(to..., {}, {500000, 1}, 1, kFilled); }), (Picture{"111"}));
  EXPECT_EQ(Coverage({3, 1}, [](auto&... to) { Oval(to..., {}, {INT_MIN, 1}, 1, kFilled); }), (Picture{"..."}));
}

// Lines, circles and ovals draw colours into any 16-bit or 32-bit image, with alpha too; fills and triangles leave an
// image with alpha alone. No shape draws into palette indices or a single channel.
TEST(Shapes, DrawIntoTheImagesTheyAreMadeFor) {
  const std::vector<std::pair<MemImgLayout, std::string>> cases{
      {k16, "11111"}, {k32, "11111"},        {k16Alpha, "111.."},   {k32Alpha, "111.."},
      {k8, "....."},  {k16Palette, "....."}, {k32Palette, "....."},
  };
  for (const auto& [layout, drawn] : cases) {
    MemImg image = Filled({5, 1}, layout);
    const MemImgDrawState state{image.Bounds()};
    Line(image, state, {0, 0}, {1, 0}, 1);
    Circle(image, state, {1, 0}, 0, 1, kFilled);
    Oval(image, state, {2, 1}, {1, 1}, 1, kOutline);
    FillRect(image, state, {3, 0, 4, 1}, 1);
    Triangle(image, state, {{{4, 0}, {9, 0}, {4, 9}}}, 1);
    EXPECT_EQ(PictureOf(image)[0], drawn) << static_cast<int>(layout.format) << layout.palette << layout.alpha;
  }
}

// A 16-bit image with alpha has four bytes to a pixel: the colour in the first two, the alpha in the third. Shapes
// work on the colour alone, by the 16-bit rules, and keep the other two bytes.
TEST(Shapes, DrawTheColourOfA16BitPixelWithAlphaAndKeepItsOtherBytes) {
  constexpr std::uint32_t kOld = 0xCD7F1234;  // red 2, green 17, blue 20 under alpha 0x7F
  constexpr std::uint32_t kRed = 0xF800;
  constexpr std::uint32_t kRedNew = 0xCD7FF800;
  // Halfway to red, each channel by 128 x (c - d) / 255 truncated: red 2 + 14, green 17 - 8, blue 20 - 10.
  constexpr std::uint32_t kHalfRed = 0xCD7F812A;
  const auto drawn = [&](BlendMode mode, const auto& draw) {
    MemImg image = Filled({5, 3}, k16Alpha, kOld);
    const MemImgDrawState state{.area = image.Bounds(), .blendMode = mode, .blendParam = 128};
    draw(image, state);
    return std::vector{RowOf(image, 0), RowOf(image, 1), RowOf(image, 2)};
  };
  const Pixels untouched(5, kOld);

  EXPECT_EQ(drawn(BlendMode::kNone, [](auto&... to) { Line(to..., {0, 1}, {3, 1}, kRed); }),
            (std::vector<Pixels>{untouched, {kRedNew, kRedNew, kRedNew, kOld, kOld}, untouched}));
  const std::array<LineRecord, 2> lines{{{{4, 0}, {4, 3}, kRed}, {{0, 2}, {2, 2}, kRed}}};
  EXPECT_EQ(drawn(BlendMode::kAlpha, [&](auto&... to) { LineList(to..., lines); }),
            (std::vector<Pixels>{{kOld, kOld, kOld, kOld, kHalfRed},
                                 {kOld, kOld, kOld, kOld, kHalfRed},
                                 {kHalfRed, kHalfRed, kOld, kOld, kHalfRed}}));
  EXPECT_EQ(drawn(BlendMode::kAlpha, [](auto&... to) { Circle(to..., {2, 1}, 1, kRed, kFilled); }),
            (std::vector<Pixels>{{kOld, kOld, kHalfRed, kOld, kOld},
                                 {kOld, kHalfRed, kHalfRed, kHalfRed, kOld},
                                 {kOld, kOld, kHalfRed, kOld, kOld}}));
  EXPECT_EQ(drawn(BlendMode::kNone, [](auto&... to) { Oval(to..., {2, 1}, {2, 1}, kRed, kOutline); }),
            (std::vector<Pixels>{{kOld, kOld, kRedNew, kOld, kOld},
                                 {kRedNew, kRedNew, kOld, kRedNew, kRedNew},
                                 {kOld, kOld, kRedNew, kOld, kOld}}));
  EXPECT_EQ(drawn(BlendMode::kNone, [](auto&... to) { FillRect(to..., {0, 0, 5, 3}, kRed); }),
            (std::vector<Pixels>{untouched, untouched, untouched}));
}

}  // namespace
}  // namespace varur::raster
