// What the scene table cannot show: results, odd arguments, and state that outlasts a draw.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <limits>

#include "media/graphics/camera.h"
#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_shape.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/graph.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/mask.h"
#include "support/drawing/drawing.h"

namespace varur {
namespace {

using test::ReadDrawTarget;

constexpr std::uint32_t kWhite = 0xFFFFFF;

// The members are built in the order they are declared, so the graphics are running before the
// graph and the colour are made, and they outlast both at the end.
class Drawing : public testing::Test {
 protected:
  const test::RunningGraphics graphics_;
  // Four white quarters make a plain white 16 x 16 graph, so counting white pixels on the target
  // measures how much of it a draw has covered.
  const int graph_ = CreateGraphFromBaseImageSimple(test::MakeQuarters(kWhite, kWhite, kWhite, kWhite));
  const ColorCode white_ = MakeScreenColorCode(255, 255, 255);
};

TEST_F(Drawing, OfNoExtentLeavesTheScreenAlone) {
  const test::Picture before = ReadDrawTarget();
  // NaN belongs in this list because it compares false with everything, so a plain "scale <= 0"
  // test would let it through. The tiny 1e-9 is positive but would ask for an enormous number of
  // copies. All four values count as nothing to draw and return 0.
  for (const double scale : {0.0, -1.0, 1e-9, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(DrawGraphTiledInRect({0, 0, 128, 96}, {}, scale, 0, graph_, false), 0);
  }
  // Start and end are the same point, so the line has no length. A thickness of 4 does not turn it
  // into a dot.
  EXPECT_EQ(DrawLineShape({9, 9}, {9, 9}, white_, 4), 0);
  EXPECT_EQ(DrawCircleShape({9, 9}, -1, white_, true), 0);
  EXPECT_EQ(DrawOvalShape({9, 9}, 5, 0, white_, true), 0);
  // A height of 0 in the line above is a draw of nothing and returns 0. Here both radii are
  // positive, but together with a thickness of 5 the call is refused with -1.
  EXPECT_EQ(DrawOvalShape({9, 9}, 5, 1, white_, true, 5), -1);
  // Left and right are both 4. A rectangle without width is an error, unlike a well-formed one
  // that merely misses the graph.
  EXPECT_EQ(DrawGraphSourceRect({}, {4, 4, 4, 8}, graph_, false), -1);
  // A source rectangle outside the graph draws nothing, which is no failure.
  EXPECT_EQ(DrawGraphSourceRectF({}, {16, 0, 20, 4}, graph_, false), 0);
  EXPECT_EQ(DrawGraphSourceRectStretchedF({0, 0, 9, 9}, {16, 0, 20, 4}, graph_, false), 0);
  EXPECT_EQ(DrawGraphSourceRectStretchedF({0, 0, 9, 9}, {0, 0, 4, 4}, graph_ + 99, false), -1);
  EXPECT_EQ(DrawGraphSourceRect({}, {16, 0, 20, 4}, graph_, false), 0);
  // Nothing clears the target between these calls, so one comparison at the end covers them all.
  EXPECT_EQ(ReadDrawTarget(), before);
  // Tiled drawing borrows the clip rectangle, so even a draw that ends early has to hand it back.
  EXPECT_EQ(GetDrawClipRect(), Rect::At({}, test::kDrawingScreen));
}

// Game data supplies these numbers. The sanitizers are the judge.
TEST_F(Drawing, SurvivesAbsurdArguments) {
  // Masking is in force from here on, so the mask code meets the same extreme numbers as the
  // drawing code.
  SetupMaskScreen();
  // Six values give 36 pairs. INT_MIN has no positive counterpart, INT_MAX minus a negative number
  // overflows an int, and 70,000 does not fit into 16 bits. Return values are ignored because many
  // of these calls may rightly fail.
  const std::array kValues{INT_MIN, -70'000, 0, 5, 70'000, INT_MAX};
  for (const int a : kValues) {
    for (const int b : kValues) {
      DrawGraphAt({a, b}, graph_, true);
      // Whenever a and b differ, one axis of this rectangle runs backwards: with a = 0 and b = 5
      // it goes from 0 to 5 across but from 5 to 0 down.
      DrawGraphStretched({a, b, b, a}, graph_, true);
      DrawGraphSourceRect({a, b}, {b, a, a, INT_MAX}, graph_, true, {true, true});
      DrawGraphSourceRectStretchedF({0, 0, 9, 9}, {0, 0, a, b}, graph_, true);
      DrawGraphRotatedF(ToFloat(Point{a, 9}), b, a, graph_, true);
      DrawGraphRotatedAxisScaledFast({a, 9}, {b, a}, 2, static_cast<float>(b), 1, graph_, true);
      DrawGraphTiledInRect({a, a, b, b}, {a, b}, 1000, 1, graph_, true);
      DrawRectangleShape({a, b, b, a}, white_, a < b);
      DrawLineShape({a, b}, {9, 9}, white_, a);
      DrawTriangleShape({a, b}, {b, a}, {9, 9}, white_, a < b);
      DrawCircleShape({a, 9}, b, white_, true, 3);
      DrawOvalShape({9, 9}, a, 9, white_, true, b);
      // The copy may overwrite the white of graph_, which does no harm here because no pixel is
      // checked afterwards.
      CopyDrawTargetRectToGraph({a, a, b, b}, graph_);
      ClearDrawTargetArea(Rect{a, a, b, b});
    }
  }
  EXPECT_EQ(GetDrawClipRect(), Rect::At({}, test::kDrawingScreen));
}

// The tiled area stands in for the clip rectangle while it is drawn.
TEST_F(Drawing, TilesWithoutSeamsOverTheWholeArea) {
  // The clip ends at column 100 while the tiled area is 128 wide. The count below must still reach
  // 128 * 96 = 12,288, so the 28 columns to the right of the clip are painted too.
  const Rect clip{0, 0, 100, 96};
  SetDrawClipRect(clip);
  // At 0.73 a copy is 11.68 pixels wide, so its edges fall between pixels. Rounding each copy on
  // its own could leave black gaps, and a single one would lower the count.
  ASSERT_EQ(DrawGraphTiledInRect({0, 0, 128, 96}, {-5, 3}, 0.73, 0, graph_, false), 0);
  EXPECT_EQ(std::ranges::count(ReadDrawTarget().pixels, kWhite), 128 * 96);
  EXPECT_EQ(GetDrawClipRect(), clip);
}

// 80,000 pixels across at 16 pixels a copy takes more than 7,000 copies a side.
TEST_F(Drawing, TilesAnAreaFarLargerThanTheScreen) {
  // The area's diagonal is about 113,137 pixels, or some 7,071 copies of 16. Just 128 x 96 pixels
  // of it are on the screen, so what counts is that those are covered and that the call succeeds.
  ASSERT_EQ(DrawGraphTiledInRect({-40'000, -40'000, 40'000, 40'000}, {}, 1, 0, graph_, false), 0);
  EXPECT_EQ(std::ranges::count(ReadDrawTarget().pixels, kWhite), 128 * 96);
}

// The fill argument is a number, not a flag: 1 fills, while 0, 2 and -1 give the outline. Turning
// it into a bool on the way would fill for 2 and -1 as well.
TEST_F(Drawing, FillsATriangleInSoftwareOnlyForFillOne) {
  // The target is cleared before each draw, so every count belongs to one triangle.
  const auto whiteAfter = [&](int fill) {
    ClearDrawTargetArea(std::nullopt);
    EXPECT_EQ(DrawTriangleShape({10, 10}, {40, 10}, {10, 40}, white_, fill), 0);
    return std::ranges::count(ReadDrawTarget().pixels, kWhite);
  };
  const auto filled = whiteAfter(1);
  const auto outlined = whiteAfter(0);
  // With two sides of 30 pixels the triangle covers about 30 * 30 / 2 = 450 pixels, while its
  // outline has around 90. The bounds of 400 and 100 leave room for how the edges are rounded.
  EXPECT_GT(filled, 400);
  EXPECT_LT(outlined, 100);
  EXPECT_EQ(whiteAfter(2), outlined);
  EXPECT_EQ(whiteAfter(-1), outlined);
}

TEST_F(Drawing, TilesTurnedWithoutPinholesUpToTheTopAndLeftEdges) {
  for (const double angle : {0.3, 1.0, 2.5, -0.7}) {
    // White left over from the previous angle would hide a pinhole, so the screen is painted black
    // before each one.
    FillRectangleShape({0, 0, 128, 96}, MakeScreenColorCode(0, 0, 0));
    ASSERT_EQ(DrawGraphTiledInRect({0, 0, 120, 80}, {-5, 3}, 0.73, angle, graph_, false), 0);
    // The count has to be exactly 9,600. Fewer means a hole between turned copies, and more means
    // that a copy spilled over the right or bottom edge of the area.
    EXPECT_EQ(std::ranges::count(ReadDrawTarget().pixels, kWhite), 120 * 80) << angle;
  }
}

TEST_F(Drawing, ThroughABlendGraphKeepsTheSelectionWhateverHappens) {
  const int wide = LoadBlendImageGraph(test::WritePng("wide.png", test::MakeQuarters(0, 0, 0, 0)));
  // One column narrower than the 16 pixels of graph_, so the two sizes do not match.
  const int narrow = DeriveGraphFromRect({0, 0, 15, 16}, wide);
  // The arguments are out of range and are cut on the way in: a border of 300 becomes 255 and a
  // range of -5 becomes 0, as the last check shows.
  ASSERT_EQ(SelectBlendGraph(wide, 300, -5), 0);
  EXPECT_EQ(SelectBlendGraph(wide + 99, 1, 1), -1);
  // Each of these draws names its own blend graph, border and range. It returns 0 even for a graph
  // of the wrong size or an unknown handle, and in both cases the earlier selection must be back
  // afterwards.
  EXPECT_EQ(DrawGraphThroughBlendGraph({}, graph_, false, narrow, 0, 64), 0);
  EXPECT_EQ(DrawGraphThroughBlendGraph({}, graph_, false, wide + 99, 0, 64), 0);
  EXPECT_EQ(GetDrawState().blendGraph, wide);
  EXPECT_EQ(GetDrawState().blendGraphParams, (BlendGraphParams{BlendGraphParams::Kind::kWipe, 0, 255, 0}));
}

// Only a wipe stores its border; the other kinds leave the last one for the next wipe to come back to.
TEST_F(Drawing, ThroughABlendGraphComesBackToTheLastWipeBorder) {
  const int blend = LoadBlendImageGraph(test::WritePng("blend.png", test::MakeQuarters(0, 0, 0, 0)));
  for (const BlendGraphParams::Kind kind : {BlendGraphParams::Kind::kRatio, BlendGraphParams::Kind::kPlain}) {
    // The wipe is selected anew for each kind, so both passes start from a stored border of 100
    // and range of 20.
    ASSERT_EQ(SelectBlendGraph(blend, 100, 20), 0);
    // The 7 and 8 belong to a kind that is not a wipe, so they must not turn up in the restored
    // parameters.
    ASSERT_EQ(SelectBlendGraphWithParams(blend, {.kind = kind, .ratio = 50, .border = 7, .borderRange = 8}), 0);
    EXPECT_EQ(DrawGraphThroughBlendGraph({}, graph_, false, blend, 0, 64), 0);
    const BlendGraphParams restored = GetDrawState().blendGraphParams;
    EXPECT_EQ(restored.kind, BlendGraphParams::Kind::kWipe);
    EXPECT_EQ(restored.border, 100);
    EXPECT_EQ(restored.borderRange, 20);
  }
}

// The devices refuse these; the software renderer draws what lies between the ring's two edges. Where the inner edge
// lies outside the outer one, or alone reaches a row, nothing is drawn: no run starts at the target's left edge.
TEST_F(Drawing, DrawsRingsThinnerThanTwoPixelsInSoftware) {
  ClearDrawTarget();
  const test::Picture blank = ReadDrawTarget();
  for (const int thickness : {0, -2, -3}) {
    EXPECT_EQ(DrawCircleShape({20, 20}, 10, white_, false, thickness), 0) << thickness;
    EXPECT_EQ(ReadDrawTarget(), blank) << thickness;
    // Where the edges of 10 x 6 and 11 x 7 meet, the pixel is the ring's.
    EXPECT_EQ(DrawOvalShape({20, 20}, 10, 6, white_, false, thickness), 0) << thickness;
    const test::Picture oval = ReadDrawTarget();
    for (int y = 0; y < oval.size.height; ++y) {
      // Columns 0 to 9 lie left of the oval, whose leftmost point is 20 - 10 = 10. A run wrongly
      // begun at the target's edge would show up there. Pixels of the ring itself may be set and
      // are not checked.
      for (int x = 0; x < 10; ++x) ASSERT_EQ(oval.At(x, y), 0u) << thickness << ": " << x << ", " << y;
    }
    // The oval may have left some pixels, which would make the next circle differ from the blank
    // picture.
    ClearDrawTarget();
  }

  // A thickness of -1 still leaves a ring one pixel wide: at the height of the centre it covers x
  // = 20 + 10 = 30 but not 29.
  EXPECT_EQ(DrawCircleShape({20, 20}, 10, white_, false, -1), 0);
  EXPECT_EQ(ReadDrawTarget().At(30, 20), kWhite);
  EXPECT_EQ(ReadDrawTarget().At(29, 20), 0u);
}

TEST_F(Drawing, MasksFollowToALargerTarget) {
  // Masks cannot be switched on before a mask screen has been set up.
  EXPECT_EQ(EnableMaskScreen(true), -1);
  ASSERT_EQ(SetupMaskScreen(), 0);
  // True blocks drawing wherever the mask is set. The screen is 128 x 96 at this point, so that is
  // the area the mask covers.
  ClearMaskScreenTo(true);
  // The new target is 72 columns wider than the old one. Those columns come without any mask set,
  // so draws pass there.
  ASSERT_EQ(SetDrawTargetScreen(CreateDrawableScreenGraph({200, 90}, false)), 0);
  DrawCircleShape({128, 45}, 30, white_, false, 20);
  const test::Picture picture = ReadDrawTarget();
  EXPECT_EQ(picture.At(127, 10), 0u);
  // A radius of 30 with a thickness of 20 gives a ring from 20 to 40 pixels around the centre. Row
  // 10 is 35 pixels above it, so columns 127 and 128 are both inside the ring and the mask alone
  // makes them differ.
  EXPECT_EQ(picture.At(128, 10), kWhite);
  EXPECT_EQ(picture.At(168, 45), kWhite);

  ReleaseMaskScreen();
  // This corner was blocked by the mask, so white here shows that the release ended the masking.
  FillRectangleShape({0, 0, 1, 1}, white_);
  EXPECT_EQ(ReadDrawTarget().At(0, 0), kWhite);
}

TEST_F(Drawing, MasksAreOnForAnySettingButZeroAndReadItBackAsGiven) {
  ASSERT_EQ(SetupMaskScreen(), 0);
  ClearMaskScreenTo(true);
  // Zero comes before the final 1, which checks that masks take effect again after having been
  // off.
  for (const int setting : {2, -1, 0, 1}) {
    ASSERT_EQ(EnableMaskScreen(setting), 0);
    EXPECT_EQ(GetMaskScreenEnabled(), setting);
    ClearDrawTarget();
    FillRectangleShape({0, 0, 1, 1}, white_);
    EXPECT_EQ(ReadDrawTarget().At(0, 0), setting == 0 ? kWhite : 0u) << setting;
  }
  ReleaseMaskScreen();
}

// The screen has 32 bits a pixel, the graph 16.
TEST_F(Drawing, MasksPassDrawsOntoAGraphOfAnotherDepth) {
  ASSERT_EQ(SetupMaskScreen(), 0);
  GraphCreateSettings settings = ResetDrawableGraphCreateSettings(16, false);
  const int graph = CreateBlankGraphWithSettings(settings, {8, 4});
  ASSERT_EQ(SetDrawTargetScreen(graph), 0);
  // The mask is cleared after the target has changed, first to let the left half through and then
  // to block the right half.
  ClearMaskScreenTo(false);
  FillRectangleShape({0, 0, 4, 4}, white_);
  ClearMaskScreenTo(true);
  FillRectangleShape({4, 0, 8, 4}, white_);
  const test::Picture picture = ReadDrawTarget();
  // 31 moved up by three bits is 0xF8 and 63 moved up by two is 0xFC. The lowest bits stay zero
  // instead of being rounded up to 0xFF.
  EXPECT_EQ(picture.At(3, 3), 0xF8FCF8u);  // white in 5, 6 and 5 bits
  EXPECT_EQ(picture.At(4, 0), 0u);
  ReleaseMaskScreen();
}

std::array<VectorF, 8> Box(VectorF low, VectorF high) {
  std::array<VectorF, 8> corners;
  // Bits 0, 1 and 2 of i choose the high or low x, y and z. Corner 5, binary 101, has the high x,
  // the low y and the high z.
  for (int i = 0; i < 8; ++i) corners[i] = {i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z};
  return corners;
}

TEST_F(Drawing, TheDefaultCameraShowsAUnitAsAPixel) {
  const VectorD onScreen = ProjectWorldToScreenD({10, 20, 0});
  EXPECT_NEAR(onScreen.x, 10, 1e-3);
  // World y points up and screen y points down, so a height of 20 appears at row 76 of 96.
  EXPECT_NEAR(onScreen.y, 96 - 20, 1e-3);
  EXPECT_NEAR(UnprojectScreenToWorldD(onScreen).y, 20, 1e-6);

  // None of the corners is on the screen, yet the box encloses the whole view. A test that merely
  // looked for a visible corner would wrongly call it outside.
  EXPECT_FALSE(IsBoxOutsideCameraView(Box({-500, -500, 0}, {500, 500, 1})));
  EXPECT_FALSE(IsBoxOutsideCameraView(Box({100, 10, 0}, {110, 20, 1})));
  // Each box is 9 units wide and misses the view on one side: left, right, below, above, and then
  // twice by depth alone, near the middle of the screen.
  for (const VectorF away :
       {VectorF{-30, 40, 0}, {150, 40, 0}, {60, -30, 0}, {60, 120, 0}, {60, 40, -99}, {60, 40, 3e4f}}) {
    EXPECT_TRUE(IsBoxOutsideCameraView(Box(away, away + VectorF{9, 9, 9}))) << away.x << ", " << away.y;
  }
  // The same box was visible a moment ago. With the clip ending at column 64 it counts as outside,
  // so the view is bounded by the clip rectangle and not by the screen.
  SetDrawClipRect({0, 0, 64, 96});
  EXPECT_TRUE(IsBoxOutsideCameraView(Box({100, 10, 0}, {110, 20, 1})));

  SetProjectionMatrixDirect({});
  EXPECT_EQ(UnprojectScreenToWorldD({}), (VectorD{-1, -1, -1}));
  // Choosing the draw target again, even the same one, brings the default camera back in place of
  // the matrix set above.
  SetDrawTargetScreen(kBackScreen);
  EXPECT_NEAR(ProjectWorldToScreenD({10, 20, 0}).x, 10, 1e-3);
}

}  // namespace
}  // namespace varur
