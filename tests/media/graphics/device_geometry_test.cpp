// The arithmetic that both Direct3D back ends share.
#include <gtest/gtest.h>

#include <limits>
#include <numbers>

#include "media/graphics/draw_setup.h"
#include "media/graphics/graph_geometry.h"
#include "media/graphics/max_brightness.h"
#include "media/graphics/texture_layout.h"
#include "media/graphics/texture_upload.h"

namespace varur {
namespace {

struct OnePart {
  explicit OnePart(Size size)
      : piece{Rect::At({}, size), size}, part(ListGraphParts({&piece, 1}, {}, ToFloat(size)).front()) {}

  TexturePiece piece;
  GraphDrawInfo part;
};

TEST(DeviceGeometry, SnapsRotatedGraphsToWholePixels) {
  const struct {
    Size size;
    PointF center;
    float angle;
    PointF topLeft;
  } cases[] = {{{33, 33}, {100, 100}, 0, {83, 83}},
               {{32, 32}, {100, 100}, 0, {84, 84}},
               {{33, 32}, {100, 100}, 0, {84, 84}},
               {{32, 32}, {100.25f, 100}, std::numbers::pi_v<float> / 2, {116.5f, 84.5f}},
               {{32, 33}, {100.25f, 100}, std::numbers::pi_v<float> / 2, {116.5f, 84.5f}}};
  for (const auto& [size, center, angle, topLeft] : cases) {
    const MappedQuad quad =
        MapRotated(OnePart(size).part, SnapRotation(center, size, false), {1, 1}, SinCosFloat(angle));
    EXPECT_NEAR(quad[0].at.x, topLeft.x, 0.001) << size.width << 'x' << size.height;
    EXPECT_NEAR(quad[0].at.y, topLeft.y, 0.001) << size.width << 'x' << size.height;
  }
}

TEST(DeviceGeometry, MovesUprightEdgesOnWholeCoordinatesBackAsEachDeviceJudgesThem) {
  using enum EdgeAlignment;
  const struct {
    EdgeAlignment alignment;
    float left;
    float aligned;
  } cases[] = {{kJustAboveWhole, 84.00005f, 83.50005f}, {kJustAboveWhole, 84.0005f, 84.0005f},
               {kJustAboveWhole, 83.9995f, 83.9995f},   {kJustAboveWhole, 84.0f, 83.5f},
               {kNearWhole, 84.0005f, 83.5005f},        {kNearWhole, 83.9995f, 83.4995f},
               {kNearWhole, 84.002f, 84.002f},          {kNone, 84.0f, 84.0f}};
  const OnePart graph({32, 32});
  for (const auto& [alignment, left, aligned] : cases) {
    const RotationAnchor anchor{{left + 16, 116}, {16, 16}, alignment};
    const MappedQuad quad = MapRotated(graph.part, anchor, {1, 1}, {0, 1});
    EXPECT_NEAR(quad[0].at.x, aligned, 1e-5) << left;
    EXPECT_NEAR(quad[3].at.x, aligned + 32, 1e-5) << left;
  }
}

// In single precision 117.01f lies more than 0.01 above 117, but 117 lies no more than 0.01 below 117.01f.
TEST(DeviceGeometry, AlignsTurnedEdgesByTheDevicesRule) {
  OnePart graph({32, 32});
  graph.part.vertices[2].x = 117.01f - 117;
  for (const auto& [alignment, left] :
       {std::pair{EdgeAlignment::kJustAboveWhole, 117.0f}, {EdgeAlignment::kNearWhole, 116.5f}}) {
    const MappedQuad quad = MapRotated(graph.part, {{117, 50}, {}, alignment}, {1, 1}, SinCosFloat(0));
    EXPECT_EQ(quad[2].at.x, left + 0.01000213623046875f);
    EXPECT_EQ(quad[0].at.x, left);
  }
  // The fraction of the magnitude decides, on both sides of 0.
  graph.part.vertices[2].x = 0;
  for (const auto& [center, left] :
       {std::pair{-116.9995f, -117.4995f}, {-116.9985f, -116.9985f}, {116.9995f, 116.4995f}}) {
    const MappedQuad quad =
        MapRotated(graph.part, {{center, 50}, {}, EdgeAlignment::kNearWhole}, {1, 1}, SinCosFloat(0));
    EXPECT_FLOAT_EQ(quad[0].at.x, left) << center;
  }
}

// Each point is the one before it plus a seventh of the way, rounded to single precision at every addition.
TEST(DeviceGeometry, WalksAGridByAddedSteps) {
  const auto corner = [](PointF at, PointF uv) { return MappedCorner{at, uv, {uv.x * 32, uv.y * 32}}; };
  const MappedQuad trapezoid{corner({0, 0}, {0, 0}), corner({100, 0}, {1, 0}), corner({0, 100}, {0, 1}),
                             corner({200, 100}, {1, 1})};
  const CornerGrid grid = Subdivide(trapezoid, GridSteps::kAdded);
  for (const auto& [index, walked] :
       {std::pair{1, 14.285714149475098f}, {2, 28.571428298950195f}, {4, 57.14285659790039f}, {7, 100.0f}}) {
    EXPECT_EQ(grid[index][0].at.y, walked) << index;
    EXPECT_EQ(grid[0][index].at.x, walked) << index;
  }
  EXPECT_EQ(grid[3][7].uv, (PointF{1.0f, 0.4285714626312256f}));
}

// A corner on the upper-left side of the diagonal is placed from the top-left corner, the others from the
// bottom-right one, as x1 + x (x2 - x1) / W and x4 + (x - W)(x4 - x3) / W: a separate single-precision walk of those
// sums gives 3.8399999141693115 and 279.9333190917969, where multiplying by x / W gives 3.8400001525878906 and
// 279.933349609375.
TEST(DeviceGeometry, MapsAQuadThroughTwoTrianglesByTheSidesOfItsCorners) {
  GraphDrawInfo part;
  part.vertices = {{{0, 0}, {256, 0}, {0, 100}, {256, 100}}};
  part.aboveDiagonal = {true, true, true, false};
  const Quad quad{.topLeft = {0, 0}, .topRight = {9, 0}, .bottomRight = {300, 100}, .bottomLeft = {265, 100}};
  const MappedQuad mapped = MapByTriangles(part, {600, 100}, quad);
  EXPECT_EQ(mapped[1].at, (PointF{3.8399999141693115f, 0}));
  EXPECT_EQ(mapped[3].at, (PointF{279.9333190917969f, 100}));
  EXPECT_EQ(mapped[2].at, (PointF{265, 100}));
}

// Opposite sides are compared both ways, each difference in single precision: here the top and bottom differ by
// 298.7 - 297.7 = 0.99997, under a pixel, while the left and right differ by 65.6 - 64.6 = 1.0, which is not.
TEST(DeviceGeometry, TakesAParallelogramOnlyWhenBothPairsOfSidesAgree) {
  const auto quad = [](PointF topLeft, PointF topRight, PointF bottomLeft, PointF bottomRight) {
    return MappedQuad{MappedCorner{topLeft}, {topRight}, {bottomLeft}, {bottomRight}};
  };
  EXPECT_FALSE(IsParallelogram(quad({0.7f, 0}, {299.4f, 0}, {66.3f, 100}, {364, 100})));
  EXPECT_TRUE(IsParallelogram(quad({0.7f, 0}, {299.4f, 0}, {66.3f, 100}, {364.5f, 100})));
  EXPECT_FALSE(IsParallelogram(quad({0, 0}, {100, 0}, {0, 100}, {100, 101})));
}

// A draw is cut to the clip rectangle only when it reaches outside it in whole pixels, its position taken toward zero;
// half a pixel beyond is left to the device.
TEST(DeviceGeometry, CutsOnlyWhatReachesOutsideInWholePixels) {
  const OnePart graph({16, 16});
  const Rect clip{0, 0, 64, 64};
  const auto map = [&](PointF at) {
    const Rect whole = Rect::At(Truncate(at), {16, 16});
    return MapUpright(graph.part, at, {1, 1}, UprightClip(whole, clip), TexelArithmetic::kDivide).value();
  };
  EXPECT_EQ(map({-0.5f, 0})[0].at.x, -0.5f);
  EXPECT_EQ(map({-0.5f, 0})[0].uv.x, 0);
  EXPECT_EQ(map({-1.5f, 0})[0].at.x, 0);
  EXPECT_EQ(map({-1.5f, 0})[0].uv.x, 1.5f / 16);
  EXPECT_EQ(map({48.5f, 0})[1].at.x, 64.5f);
  EXPECT_EQ(map({48.5f, 0})[1].uv.x, 1);
  EXPECT_EQ(UprightClip({40, 0, 24, 16}, clip).left, -std::numeric_limits<float>::infinity());  // mirrored
}

TEST(DeviceGeometry, CutsAMirroredGraphWithItsTexture) {
  constexpr auto kDivide = TexelArithmetic::kDivide;
  const OnePart graph({16, 16});
  const MappedQuad quad = MapUpright(graph.part, {40, 0}, {-2, 1}, {16, 4, 32, 100}, kDivide).value();
  EXPECT_EQ(quad[0].at, (PointF{32, 4}));
  EXPECT_EQ(quad[0].uv, (PointF{0.25f, 0.25f}));
  EXPECT_EQ(quad[3].at, (PointF{16, 16}));
  EXPECT_EQ(quad[3].inGraph, (PointF{16, 16}));
  EXPECT_EQ(quad[3].clipped, (PointF{8, 0}));
  EXPECT_EQ(BlendCoordinate(quad[3].inGraph.x, quad[3].clipped.x, quad[3].scale.width, 32, kDivide), 0.375f);
  EXPECT_FALSE(MapUpright(graph.part, {32, 0}, {1, 1}, {16, 4, 32, 100}, kDivide));
}

// Direct3D 9 divides the pixels that clipping takes off by the texture's side times the scale; Direct3D 11 multiplies
// them by the reciprocal of that, and for a blend texture by its side's reciprocal over the scale. Single-precision
// sums done apart: 0.0725 pixels of a 56-texel side at 1.75 come to 0.0007397959125228226 and 0.0007397958543151617,
// and to 0.0007397959707304835 in the blend texture.
TEST(DeviceGeometry, TurnsClippedPixelsIntoTexelsAsEachDeviceDoes) {
  const OnePart graph({56, 56});
  constexpr float kClipped = 0.07249999791383743f;
  const struct {
    TexelArithmetic arithmetic;
    float u;
    float blend;
  } cases[] = {{TexelArithmetic::kDivide, 0.0007397959125228226f, 0.0007397959125228226f},
               {TexelArithmetic::kReciprocal, 0.0007397958543151617f, 0.0007397959707304835f}};
  for (const auto& [arithmetic, u, blend] : cases) {
    const MappedQuad quad =
        MapUpright(graph.part, {-kClipped, 10}, {1.75f, 1.75f}, {0, 0, 200, 200}, arithmetic).value();
    EXPECT_EQ(quad[0].at.x, 0);
    EXPECT_EQ(quad[0].clipped, (PointF{kClipped, 0}));
    EXPECT_EQ(quad[0].uv.x, u);
    EXPECT_EQ(BlendCoordinate(0, quad[0].clipped.x, quad[0].scale.width, 56, arithmetic), blend);
  }
}

TEST(DrawSetup, MovesASoftWipeThroughThePattern) {
  DeviceObject texture;
  DrawState state;
  const struct {
    int border, range;
    BlendWeight weight;
  } cases[] = {{0, 200, {1, 255}}, {128, 200, {1, -1}}, {0, 10, {4, 64}}, {0, 100, {2, 128}}, {254, 64, {4, -254}}};
  for (const auto& [border, range, weight] : cases) {
    state.blendGraphParams = {.kind = BlendGraphParams::Kind::kWipe, .border = border, .borderRange = range};
    EXPECT_EQ(ChooseDrawSetup(state, {&texture, &texture}).weight, weight) << border << ' ' << range;
  }
}

// Factor codes list the target's colour before its alpha, unlike the device's numbers.
TEST(DrawSetup, BlendsByTheProgramsCodesInTheFreeMode) {
  DeviceObject texture;
  DrawState state;
  state.blend.mode = BlendMode::kCustom;
  state.freeBlend = {
      .enabled = 1, .source = 6, .target = 8, .operation = 2, .sourceAlpha = 10, .targetAlpha = 9, .alphaOperation = 4};
  state.keepTargetAlpha = true;  // which the free mode does not heed
  const DrawSetup setup = ChooseDrawSetup(state, {&texture, &texture});
  using enum BlendFactor;
  EXPECT_EQ(setup.blend, (BlendEquation{true,
                                        {kTargetColor, kTargetAlpha, BlendOperation::kReverseSubtract},
                                        {kSaturatedSourceAlpha, kInverseTargetAlpha, BlendOperation::kMaximum}}));
  // Whatever its codes, the mode counts as one that blends, so the plain blend graph leaves out clear texels.
  EXPECT_EQ(setup.alphaTest, (AlphaThreshold{Comparison::kGreater, 0}));
}

// Direct3D 9's stages: a chosen alpha test holds for a wipe too, and the free mode blends only by its codes.
TEST(DrawSetup, FollowsTheStageRulesOfADeviceThatHasThem) {
  DeviceObject texture;
  DrawState state;
  state.device.chosenAlphaTestCoversWipes = true;
  state.device.customModeBlendsByItsCodes = true;
  state.alphaTest = {.custom = true, .comparison = Comparison::kLess, .reference = 9};
  state.blendGraphParams = {.kind = BlendGraphParams::Kind::kWipe, .border = 40, .borderRange = 1};
  EXPECT_EQ(ChooseDrawSetup(state, {&texture, &texture}).alphaTest, (AlphaThreshold{Comparison::kLess, 9}));
  state.device.chosenAlphaTestCoversWipes = false;
  EXPECT_EQ(ChooseDrawSetup(state, {&texture, &texture}).alphaTest, (AlphaThreshold{Comparison::kGreaterEqual, 40}));

  state.alphaTest = {};
  state.blend.mode = BlendMode::kCustom;
  state.blendGraphParams = {.kind = BlendGraphParams::Kind::kPlain};
  EXPECT_EQ(ChooseDrawSetup(state, {&texture, &texture}).alphaTest, std::nullopt);
  state.freeBlend.enabled = 1;
  EXPECT_EQ(ChooseDrawSetup(state, {&texture, &texture}).alphaTest, (AlphaThreshold{Comparison::kGreater, 0}));
}

TEST(DrawSetup, KeepsTheTargetsAlphaWhenAsked) {
  DeviceObject texture;
  DrawState state;
  state.blend.mode = BlendMode::kAlpha;
  state.keepTargetAlpha = true;
  const BlendEquation blend = ChooseDrawSetup(state, {&texture}).blend;
  using enum BlendFactor;
  EXPECT_EQ(blend, (BlendEquation{true, {kSourceAlpha, kInverseSourceAlpha}, {kZero, kOne}}));
}

// A 100 x 100 image in a 128 x 128 texture sends a 101 x 101 box, or 100 x 101 where the column is left out.
TEST(TextureUpload, SendsTheRowAndColumnPastTheImagesEdge) {
  EXPECT_EQ(AreaWithBorder({0, 0, 100, 100}, {100, 100}, {128, 128}, true), (Rect{0, 0, 101, 101}));
  EXPECT_EQ(AreaWithBorder({0, 0, 100, 100}, {100, 100}, {128, 128}, false), (Rect{0, 0, 100, 101}));
  EXPECT_EQ(AreaWithBorder({10, 10, 50, 50}, {100, 100}, {128, 128}, true), (Rect{10, 10, 50, 50}));
  EXPECT_EQ(AreaWithBorder({0, 0, 128, 100}, {128, 100}, {128, 100}, true), (Rect{0, 0, 128, 100}));
}

TEST(MaxBrightness, KeepsHueAndSaturation) {
  EXPECT_EQ(ConvertRGBToMaxBrightnessRGB(200, 100, 50), (Rgba{255, 128, 64, 255}));
  EXPECT_EQ(ConvertRGBToMaxBrightnessRGB(300, 0, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(ConvertRGBToMaxBrightnessRGB(10, 10, 10), (Rgba{255, 255, 255, 255}));
}

}  // namespace
}  // namespace varur
