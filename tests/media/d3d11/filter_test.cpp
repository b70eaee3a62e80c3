/*
 * Runs graph blends and filters on Direct3D 11 and checks what comes back. Most cases fill tiny
 * graphs with known ARGB values, pass them through one call or a chain of calls, and compare the
 * pixels read back exactly. The occlusion case instead draws a scene with a depth buffer, filters
 * it to the back screen and checks chosen pixels, some only against bounds.
 */
#include <gtest/gtest.h>

#include "media/graphics/draw_shape.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/graph_blend.h"
#include "media/graphics/graph_filter.h"
#include "media/graphics/graph_load.h"
#include "support/drawing/filtering.h"

namespace varur {
namespace {

using test::MakeAlphaGraph;
using test::Pixels;
using test::ReadGraph;

TEST(FiltersOnDirect3D11, AgreeWithTheProcessor) {
  EXPECT_EQ(test::ListFilterDifferences(GraphicsApi::kDirect3D11), "");
}

// Graphics run for the lifetime of the fixture, so each test starts with a new run and its graphs
// need no deleting.
class DeviceFilters : public testing::Test {
  test::RunningGraphics graphics_{GraphicsApi::kDirect3D11};
};

TEST_F(DeviceFilters, ResizeAndReadMoviePlanesBeforeAndAfterAReset) {
  EXPECT_EQ(test::ListDeviceOnlyFilterFaults(), "");
  ASSERT_EQ(ResetDeviceKeepMode(), 0);
  EXPECT_EQ(test::ListDeviceOnlyFilterFaults(), "");
}

TEST_F(DeviceFilters, BlendWithAnyPartOfTheBlendGraph) {
  const int other = MakeAlphaGraph(4, {1, 2, 3, 4});
  const int graph = MakeAlphaGraph(3, {9, 9, 9});
  const GraphBlend blend{.graph = other,
                         .type = GraphBlendType::kChannelMix,
                         .channels = {.blue = ChannelMix::kBlendBlue},
                         .start = Point{1, 0}};
  // Column -1 lies outside the graph, so target pixel 0 keeps its 9. The blend start belongs to
  // the uncut left edge: columns 0 and 1 land on pixels 1 and 2 and read blend pixels 2 and 3,
  // giving 3 and 4.
  EXPECT_EQ(BlendGraphRectToGraph(graph, {-1, 0, 2, 1}, graph, {}, blend), 0);
  EXPECT_EQ(ReadGraph(graph), (Pixels{9, 3, 4}));
}

// A mix of the blend graph's channels alone reads that graph at the rectangle, not all of it stretched over it.
TEST_F(DeviceFilters, MixTheBlendGraphsOwnChannelsAtTheRectangle) {
  const int graph = MakeAlphaGraph(2, {0x80402010, 0x80402010});
  const GraphBlend blend{.graph = MakeAlphaGraph(2, {0xFF000000, 0xFFFFFFFF}),
                         .type = GraphBlendType::kChannelMix,
                         .channels = {4, 5, 6, 7}};
  EXPECT_EQ(BlendGraphRectToGraph(graph, {0, 0, 1, 1}, graph, {}, blend), 0);
  EXPECT_EQ(ReadGraph(graph), (Pixels{0xFF000000, 0x80402010}));
}

TEST_F(DeviceFilters, ScaleColoursBeyondOneInFloatGraphs) {
  GraphCreateSettings settings = ResetDrawableGraphCreateSettings(32, true);
  settings.drawableSettings.floatChannels = true;
  settings.drawableSettings.channelCount = 4;
  settings.channelBits = 32;
  const int wide = CreateBlankGraphWithSettings(settings, {1, 1});
  const int graph = MakeAlphaGraph(1, {0x80C04020});
  // The offset is added before the scale. Green 0x40 becomes (64/255 + 0.2) x 4 = 1.80, then 3.61,
  // then 0.451, which is 0x73. Red passes through about 6, so a target that clamped at one would
  // lose it.
  EXPECT_EQ(FilterGraphToGraph(graph, wide, filter::FloatColorScale{{4, 4, 4, 1}, {0, 0.2f}}), 0);
  EXPECT_EQ(FilterGraphInPlace(wide, filter::FloatColorScale{{2, 2, 2, 1}}), 0);
  EXPECT_EQ(FilterGraphToGraph(wide, graph, filter::FloatColorScale{{0.125f, 0.125f, 0.25f, 0.5f}}), 0);
  EXPECT_EQ(ReadGraph(graph), Pixels{0x40C07340});
}

TEST_F(DeviceFilters, OccludeTheWallBesideAStep) {
  constexpr Size kScene = test::kDrawingScreen;
  GraphCreateSettings settings = ResetDrawableGraphCreateSettings(32, true);
  settings.drawableSettings.depthBuffer = true;
  settings.drawableSettings.depthBufferBits = 32;
  const int scene = CreateBlankGraphWithSettings(settings, kScene);
  SetDrawTargetScreen(scene);
  DrawState& state = GetDrawState();
  state.depth2D = {.test = true, .write = true};
  const auto drawWall = [&](int left, float distance) {
    const MatrixF& projection = state.transforms.projection.single;
    // The depth that the projection gives a point at this view distance, so the flat rectangles
    // are stored as walls at 500 and 440.
    state.drawZ = projection.m[2][2] + projection.m[3][2] / distance;
    FillRectangleShape({left, 0, kScene.width, kScene.height}, MakeScreenColorCode(255, 255, 255));
    FlushDrawBatch();
  };
  drawWall(0, 500);
  drawWall(64, 440);

  const int normals = MakeAlphaGraph(kScene, [](int, int) { return 0xFF808000; });
  filter::Ssao ssao{scene, 60, 1, 100, 2, MakeScreenColorCode(255, 0, 0), 1};
  ASSERT_EQ(FilterGraphToGraph(normals, kBackScreen, ssao), 0);
  SetDrawTargetScreen(kBackScreen);
  test::KeepDrawTarget("occlusion");
  const test::Picture picture = test::ReadDrawTarget();
  EXPECT_EQ(picture.At(30, 48), 0xFFFFFFu);
  EXPECT_EQ(picture.At(64, 48), 0xFFFFFFu);
  // The occlusion colour is red, so shading lowers green and blue while red stays full. Column 63
  // is the farther wall's last before the step, and the shade fades towards column 59.
  EXPECT_EQ(picture.At(63, 48) >> 16, 0xFFu);
  EXPECT_LT(picture.At(63, 48) & 0xFF, 160u);
  EXPECT_LT(picture.At(63, 48), picture.At(59, 48));

  ssao.inputGraph = normals;  // which has no depth
  EXPECT_EQ(FilterGraphToGraph(normals, kBackScreen, ssao), -1);
}

}  // namespace
}  // namespace varur
