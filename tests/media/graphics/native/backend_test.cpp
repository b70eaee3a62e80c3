// The front end's side of hardware drawing.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "fake_backend.h"
#include "media/base/memory.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_shape.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/graph.h"
#include "media/graphics/graph_blend.h"
#include "media/graphics/graph_filter.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/screen.h"
#include "media/io/path.h"
#include "media/window/message_pump.h"
#include "media/window/window.h"
#include "support/drawing/drawing.h"
#include "support/log_capture/log_capture.h"
#include "support/native/graphics/output.h"
#include "support/native/window/headless_desktop.h"

namespace varur {
namespace {

using Calls = FakeBackend::Calls;

// Encodes the position in the colour, so that a texel read back tells where it came from: (5, 7)
// gives 0x050707. The fixed 7 keeps even the texel at (0, 0) apart from black. Coordinates must
// stay below 256, or they spill into the next channel.
std::uint32_t Pattern(int x, int y) { return static_cast<std::uint32_t>(x << 16 | y << 8 | 7); }

// Locks just the one texel, so its image is read at its own origin and not at the given point. The
// mask drops alpha, which Pattern leaves at 0 and a graph may hold differently.
std::uint32_t TexelOf(int graph, Point at) {
  const auto pixels = LockGraphPixelsForRead({graph}, Rect::At(at, {1, 1}));
  return ReadPixelAsARGB32(pixels.value().Image(), {}) & 0xFFFFFF;
}

// Runs the front end against FakeBackend, which records the calls it gets as text. Its Behaviour
// is shared by all tests, so the constructor puts it back to the defaults. A test sets what the
// start depends on before Start, and may change the rest while graphics run.
class Hardware : public testing::Test {
 protected:
  Hardware() { FakeBackend::Behaviour() = {}; }

  // Ends any graphics still running before it starts anew, so a test may call it several times.
  // The fake stands in for both Direct3D interfaces, and the expected one is what the start must
  // arrive at, fallbacks included.
  void Start(GraphicsApi expected = GraphicsApi::kDirect3D11, Direct3DVersion asked = Direct3DVersion::k11) {
    graphics_.reset();
    graphics_.emplace(expected, test::kDrawingScreen, [asked] {
      SetBackendFactory(GraphicsApi::kDirect3D11, FakeBackend::Make);
      SetBackendFactory(GraphicsApi::kDirect3D9, FakeBackend::Make);
      SetDirect3DVersionChoice(asked);
    });
  }

  // Taking the calls also empties the record, so each comparison sees only what came since the
  // last one.
  static Calls TakeCalls() { return FakeBackend::Running().TakeCalls(); }

  // Leaves the window inactive until something waits for it, which the count shows.
  static std::shared_ptr<int> LoseFocusAndCountWaits() {
    // This setting outlives the graphics, so a test that calls this has to turn it on again at its
    // end.
    SetRunWhileInactive(false);
    test::SetWindowFocus(false);
    // The loss of focus has to be taken in before the message below is posted, or this pump would
    // run that message itself and give the focus back at once.
    PumpWindowMessagesCore();
    // Shared between the posted function and the caller, because the function runs only after this
    // one has returned. It is posted once, so the count goes no higher than 1 and later calls find
    // the window active again.
    auto waits = std::make_shared<int>(0);
    test::PostToWindow([waits] {
      ++*waits;
      test::SetWindowFocus(true);
    });
    return waits;
  }
  static int PatternGraph(Size size) { return CreateGraphFromBaseImageSimple(test::MakeImage(size, Pattern)); }

  // Optional, so that a test can choose when graphics start and end, and can look at what is left
  // after the end.
  std::optional<test::RunningGraphics> graphics_;
};

TEST_F(Hardware, FallsBackFromOneInterfaceToTheNext) {
  using enum GraphicsApi;
  // Each failed start uses up one interface, in the order Direct3D 11, Direct3D 9, software. Asked
  // for 11 with two failures, the run ends in software; asked for 9, one failure is enough, as 11
  // is not tried.
  const struct {
    Direct3DVersion asked;
    int failedStarts;
    GraphicsApi expected;
  } kCases[] = {{Direct3DVersion::k11, 0, kDirect3D11}, {Direct3DVersion::k11, 1, kDirect3D9},
                {Direct3DVersion::k11, 2, kSoftware},   {Direct3DVersion::k9, 0, kDirect3D9},
                {Direct3DVersion::k9, 1, kSoftware},    {Direct3DVersion::kNone, 0, kSoftware}};
  for (const auto& [asked, failedStarts, expected] : kCases) {
    FakeBackend::Behaviour().failedStarts = failedStarts;
    ASSERT_NO_THROW(Start(expected, asked));
    EXPECT_EQ(GetShaderModelLevel(), expected == kSoftware ? 0 : 400);
    // Asks for the opposite of what is running, which is refused while graphics run; the next line
    // shows that nothing changed.
    EXPECT_EQ(SetHardwareDrawFlag(expected == kSoftware), -1);
    EXPECT_EQ(IsHardwareDrawingActive(), expected != kSoftware);
  }
}

TEST_F(Hardware, SpreadsALargeImageOverTextures) {
  Start();
  const int graph = PatternGraph({150, 100});
  const int derived = DeriveGraphFromRect({60, 60, 70, 70}, graph);
  // The counts fit a split into powers of two of at most 64 texels: 150 = 64 + 64 + 16 + 4 + 2
  // makes five columns and 100 = 64 + 32 + 4 makes three rows. The derived area from 60 to 70
  // crosses the edge at 64 both ways, which gives 2 x 2 parts.
  EXPECT_EQ(LookupGraphRecord(graph)->parts.size(), 5u * 3u);
  EXPECT_EQ(LookupGraphRecord(derived)->parts.size(), 4u);
  for (const Point at : {Point{0, 0}, {63, 63}, {64, 64}, {149, 99}})
    EXPECT_EQ(TexelOf(graph, at), Pattern(at.x, at.y));
  // The derived graph starts at (60, 60), so its (5, 3) is (65, 63) of the whole, in the second
  // column but still in the first row.
  EXPECT_EQ(TexelOf(derived, {5, 3}), Pattern(65, 63));
  for (const Rect& empty : {Rect{10, 10, 10, 20}, Rect{10, 10, 5, 20}}) {
    // A new capture for each rectangle, so that the message for the first cannot pass for that of
    // the second.
    const test::LogCapture log;
    EXPECT_EQ(DeriveGraphFromRect(empty, graph), -1);
    EXPECT_NE(log.Text().find("テクスチャ描画情報の作成に失敗しました"), std::string::npos);
  }

  // Channels are clamped, 300 to FF and -5 to 00. The derived graph shares its texels with the
  // graph it was cut from, so the fill shows there, in all textures it touches, and stops short of
  // column 70.
  ASSERT_EQ(FillGraphColor(derived, {300, -5, 1, 255}), 0);
  EXPECT_EQ(TexelOf(graph, {60, 60}), 0xFF0001u);
  EXPECT_EQ(TexelOf(graph, {69, 69}), 0xFF0001u);
  EXPECT_EQ(TexelOf(graph, {70, 69}), Pattern(70, 69));
}

TEST_F(Hardware, RefusesGraphsThatTheDeviceCannotHold) {
  Start();
  const int graphsBefore = GetGraphHandleCount();
  // A drawable graph has to fit one texture, so 65 texels are too many where the fake takes 64.
  // The blank graph below may be split, but would need 17 x 16 = 272 textures.
  EXPECT_EQ(CreateDrawableScreenGraph({65, 10}, false), -1);
  EXPECT_EQ(CreateBlankGraph({17 * 64, 16 * 64}), -1);
  FakeBackend::Behaviour().refusesTransfers = true;
  EXPECT_EQ(PatternGraph({8, 8}), -1);
  // A graph that fails only when its texels are sent must not leave its handle behind either.
  EXPECT_EQ(GetGraphHandleCount(), graphsBefore);
}

TEST_F(Hardware, RestoresGraphsFromWhatTheyWereMadeOf) {
  Start();
  EnableAsyncLoad(true);
  const int fromFile = LoadImageToGraph(test::WritePng("a.png", test::MakeImage({100, 20}, Pattern)));
  const int mirrored = CreateGraphFromImageInMemory({test::ReadBytes("a.png")}, true);
  std::array<int, 3> cells;
  ASSERT_EQ(CreateDividedGraphsFromImageInMemory({test::ReadBytes("a.png")}, {2, 2, {50, 10}}, cells), 0);
  EnableAsyncLoad(false);
  const int parent = PatternGraph({16, 16});
  // Its parent is deleted before the reset, so it has to come back without it: (1, 1) here is (5,
  // 7) of the parent's image.
  const int orphan = DeriveGraphFromRect({4, 6, 8, 8}, parent);
  const int filled = CreateBlankGraph({4, 4});
  FillGraphColor(filled, {1, 2, 3, 255});
  const int lost = LoadImageToGraph(test::WritePng("gone.png", test::MakeImage({4, 4}, Pattern)));
  // A second graph that needs the same file, so that the missing source comes up twice during the
  // reset.
  DeriveGraphFromRect({1, 1, 3, 3}, lost);
  const int white = AcquireWhiteTextureGraph();
  std::filesystem::remove("gone.png");
  // Deleting the parent and one cell shows that the graphs which share their source do not lose it
  // with them.
  DeleteHandleGeneric(parent);
  DeleteHandleGeneric(cells[0]);

  const test::LogCapture log;
  ASSERT_EQ(ResetDeviceKeepMode(), 0);
  EXPECT_EQ(TexelOf(fromFile, {70, 3}), Pattern(70, 3));
  // The image is 100 wide and mirrored, so column 0 holds what was in column 99. The cells below
  // are 50 by 10: cell 1 starts at (50, 0) and cell 2 at (0, 10).
  EXPECT_EQ(TexelOf(mirrored, {0, 3}), Pattern(99, 3));
  EXPECT_EQ(TexelOf(cells[1], {20, 1}), Pattern(70, 1));
  EXPECT_EQ(TexelOf(cells[2], {1, 1}), Pattern(1, 11));
  EXPECT_EQ(TexelOf(orphan, {1, 1}), Pattern(5, 7));
  EXPECT_EQ(TexelOf(filled, {3, 3}), 0x010203u);
  // With its file gone the graph stays usable but is black.
  EXPECT_EQ(TexelOf(lost, {1, 1}), 0u);
  // A source that cannot be read is tried again, and reported, for each graph that needs it.
  const std::string text = log.Text();
  const std::size_t first = text.find("Image File Load Error : ");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(text.find("Image File Load Error : ", first + 1), std::string::npos);
  // The white texture is not restored like the others: its handle ends with the reset, and asking
  // again makes a new one.
  EXPECT_FALSE(IsGraphHandleValid(white));
  EXPECT_EQ(TexelOf(AcquireWhiteTextureGraph(), {7, 7}), 0xFFFFFFu);
}

TEST_F(Hardware, RestoresARefilledImageUnderItsDerivedGraphsToo) {
  Start();
  const int graph = PatternGraph({16, 16});
  const int derived = DeriveGraphFromRect({8, 8, 16, 16}, graph);
  ASSERT_EQ(RefillGraphFromImageFile(test::WritePng("new.png", test::MakeQuarters(1, 2, 3, 4)), graph), 0);
  ResetDeviceKeepMode();
  // This is (8, 8) of the whole graph, where the first image had 0x080807. Reading 4 shows that
  // the derived graph follows the refilled image and not the one it was cut out of.
  EXPECT_EQ(TexelOf(derived, {0, 0}), 4u);
}

TEST_F(Hardware, EmulatesSubtractionInsideTheMaskEvenWhenTheDrawFails) {
  // Set before Start, as it is part of what the device reports about itself.
  FakeBackend::Behaviour().device.subtractBlend = false;
  Start();
  const int graph = PatternGraph({16, 16});
  SetupMaskScreen();
  SetBlendModeAndParam(BlendMode::kSubtract, 0x80);
  SetBrightnessColor(1, 2, 3);
  FakeBackend::Behaviour().drawResult = -1;

  EXPECT_EQ(DrawGraphAt({120, -4}, graph, false), -1);
  // The graph spans 120,-4 to 136,12 and the screen is 128 by 96, which leaves 120,0-128,12.
  // Inverting the target before and after turns an added amount into a subtracted one: 200 becomes
  // 55, adding 50 gives 105, and inverting again gives 150.
  const std::string invert = "fill 120,0-128,12 with FFFFFFFF, mode 3, tint FFFFFFFF";
  // The middle draw fails, yet the second inversion and the end of the mask must follow, or the
  // target would stay inverted. The tint 80010203 holds the blend parameter 0x80 and the
  // brightness 1, 2, 3.
  EXPECT_EQ(TakeCalls(), (Calls{"begin mask 120,0-128,12", invert, "graph, mode 5, tint 80010203", invert,
                                "end mask 120,0-128,12"}));
  EXPECT_EQ(GetBlendModeAndParam(), (Blend{BlendMode::kSubtract, 0x80}));
  EXPECT_EQ(GetBrightnessColor(), (Rgba{1, 2, 3}));

  // An area of no width leaves nothing to draw, which counts as success and reaches the back end
  // with no call at all.
  SetDrawClipRect({5, 5, 5, 50});
  EXPECT_EQ(DrawGraphAt({}, graph, false), 0);
  EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(Hardware, ClosesAModelsMaskedAreaBeforeTheNextDraw) {
  Start();
  SetupMaskScreen();
  OpenPendingMaskedArea();
  // Opening twice gives one area over the whole screen. The next shape closes it first, because it
  // opens an area of its own that is only as large as the shape.
  OpenPendingMaskedArea();
  FillRectangleShape({1, 2, 3, 4}, 0);
  EXPECT_EQ(TakeCalls(), (Calls{"begin mask 0,0-128,96", "end mask 0,0-128,96", "begin mask 1,2-3,4",
                                "fill 1,2-3,4 with 0, mode 0, tint FFFFFFFF", "end mask 1,2-3,4"}));
}

TEST_F(Hardware, FillsPartOfATargetWhateverTheDrawSettings) {
  Start();
  const int graph = CreateDrawableScreenGraph({32, 32}, true);
  SetupMaskScreen();
  SetBrightnessColor(9, 9, 9);
  SetDrawClipRect({3, 3, 3, 3});
  ASSERT_EQ(FillGraphRect(graph, {1, 2, 3, 4}, {0x11, 0x22, 0x33, 0x44}), 0);
  // Neither mask, brightness nor the empty clip area has an effect on the fill. The colour goes
  // out opaque and its alpha 0x44 travels in the tint instead.
  EXPECT_EQ(TakeCalls(), Calls{"fill 1,2-3,4 with FF112233, mode 14, tint 44FFFFFF"});
  // The fill has to leave the draw target and the settings as it found them.
  EXPECT_EQ(GetDrawTargetScreen(), kBackScreen);
  EXPECT_EQ(GetDrawClipRect(), (Rect{3, 3, 3, 3}));
  EXPECT_EQ(GetBrightnessColor(), (Rgba{9, 9, 9}));
  EXPECT_TRUE(GetDrawState().maskedDrawing);
}

TEST_F(Hardware, GivesTheBackEndFinishedVertices) {
  Start();
  const int cell = DeriveGraphFromRect({16, 8, 48, 32}, PatternGraph({64, 32}));
  // The source rectangle is relative to the cell, which starts at (16, 8). It therefore begins at
  // (32, 8) of a 64 by 32 graph, which gives uv 32/64 = 0.50 and 8/32 = 0.25. Mirrored in x, the
  // first corner is the right one.
  DrawGraphSourceRectF({10, 20}, {16, 0, 24, 8}, cell, false, {.x = true});
  DrawGraphRotatedAxisScaled({10, 20}, {0, 0}, 2, 3, 1, cell, false);
  // Without this, vertices are moved by half a pixel, so 10,20 goes out as 9.5,19.5; with it the
  // same draw keeps 10.0,20.0.
  GetDrawState().device.noHalfPixelOffset = true;
  DrawGraphRotatedAxisScaled({10, 20}, {0, 0}, 2, 3, 1, cell, false);
  SetBrightnessColor(255, 128, 0);
  SetBlendModeAndParam(BlendMode::kAlpha, 51);
  // Brightness and blend parameter are multiplied into the vertex itself: green is 200 * 128 / 255
  // = 100, blue 0, and alpha 200 * 51 / 255 = 40.
  const ScreenVertex vertex{.blue = 200, .green = 200, .red = 200, .alpha = 200};
  DrawTransformedVertexList({&vertex, 1}, PrimitiveType::kPointList, kNoTexture, false);
  EXPECT_EQ(TakeCalls(),
            (Calls{"batch from 17,19 uv 0.50,0.25, mode 0, tint FFFFFFFF", "quad from 9.5,19.5, mode 0, tint FFFFFFFF",
                   "quad from 10.0,20.0, mode 0, tint FFFFFFFF", "vertex 200,100,0,40, mode 1, tint 33FF8000"}));
}

TEST_F(Hardware, RefusesAVertexListThatThereIsNoMemoryToTint) {
  Start();
  SetBrightnessColor(255, 128, 0);
  const ScreenVertex vertex;
  // Nothing is read of it: the copy that would hold the colours cannot be made first.
  const std::span<const ScreenVertex> endless(&vertex, std::numeric_limits<std::size_t>::max() / 16);
  EXPECT_EQ(DrawTransformedVertexList(endless, PrimitiveType::kPointList, kNoTexture, false), -1);
  EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(Hardware, LetsGoOfADeletedGraphEverywhere) {
  Start();
  const int first = CreateDrawableScreenGraph({8, 8}, true);
  const int second = CreateDrawableScreenGraph({8, 8}, false);
  SetDrawTargetScreen(first);
  SelectBlendGraph(second, 0, 0);
  // Both refused calls must leave the targets as they were. Only the third puts the graph without
  // alpha into slot 1, and one such target is enough to clear targetHasAlpha.
  EXPECT_EQ(SetRenderTargetSlot(2, second), -1);
  EXPECT_EQ(SetRenderTargetSlot(1, second, 0, 1), -1);
  EXPECT_EQ(SetRenderTargetSlot(1, second), 0);
  EXPECT_FALSE(GetDrawState().targetHasAlpha);

  // The graph is both the blend graph and a render target; deleting it must undo both, so no later
  // draw uses a dead handle.
  DeleteHandleGeneric(second);
  EXPECT_TRUE(GetDrawState().targetHasAlpha);
  EXPECT_EQ(TakeCalls(), (Calls{"blend graph", "no blend graph"}));
}

TEST_F(Hardware, SendsLightsByTypeAndOnlyWhenTheyMove) {
  Start();
  const int point = AllocateLightSlot();
  // The point light is in slot 1 and the directional one in slot 2, but directional lights are
  // sent first, so the point light becomes device light 2.
  LookupLight(point)->params.type = LightType::kPoint;
  const int directional = CreateDirectionalLight({0, 0, 2});
  ApplyLightsToDevice();
  EXPECT_EQ(TakeCalls(), (Calls{"light 0 of type 3", "light 1 of type 3", "light 2 of type 1"}));
  EXPECT_NEAR(GetDeviceLights()[0]->params.direction.y, -0.57735, 1e-5);

  EXPECT_EQ(DeleteLight(directional), 0);
  EXPECT_EQ(DeleteLight(directional), -1);
  ApplyLightsToDevice();
  // The point light moves up from 2 to 1 and the place it left is turned off. Light 0 has not
  // moved and is not sent again.
  EXPECT_EQ(TakeCalls(), (Calls{"light 1 of type 1", "light 2 off"}));

  DeleteAllLights();
  // Makes the front end forget what the device holds, so that light 0, which outlasts
  // DeleteAllLights, is sent once more though it kept its place.
  InvalidateDeviceLights();
  ApplyLightsToDevice();
  EXPECT_EQ(TakeCalls(), (Calls{"light 0 of type 3", "light 1 off"}));
}

TEST_F(Hardware, KeepsLightingOffThroughARestart) {
  Start();
  SetUseLightingFlag(false);
  Start();
  EXPECT_FALSE(GetDrawState().lighting);
  // The flag survives the end of graphics, so it is put back for the tests that follow.
  SetUseLightingFlag(true);
}

// A parameter is stored clamped; asking for the one out of range again is a change, which waits for the window.
TEST_F(Hardware, WaitsForTheWindowWhenABlendParameterOutOfRangeComesAgain) {
  Start();
  SetBlendModeAndParam(BlendMode::kAlpha, 300);
  const auto waits = LoseFocusAndCountWaits();
  // The 300 was stored as 255, so this is no change and does not wait. The 300 after it is
  // compared before it is clamped, differs from 255, and waits.
  SetBlendModeAndParam(BlendMode::kAlpha, 255);
  EXPECT_EQ(*waits, 0);
  SetBlendModeAndParam(BlendMode::kAlpha, 300);
  EXPECT_EQ(*waits, 1);
  EXPECT_EQ(GetBlendModeAndParam().param, 255);
  SetRunWhileInactive(true);
}

// With nowhere to draw a draw returns at once, as does a blend graph that is none; only what may draw waits for the
// window.
TEST_F(Hardware, DrawsWaitForTheWindowOnlyWhereTheyCanDraw) {
  Start();
  const int graph = PatternGraph({4, 4});
  const auto waits = LoseFocusAndCountWaits();
  // No width, whatever the height, so neither shape nor graph has anywhere to go. These cases come
  // before the one that waits, since a wait gives the window its focus back.
  SetDrawClipRect({30, 30, 30, 200});
  EXPECT_EQ(FillRectangleShape({0, 0, 8, 8}, 0xFFFFFF), 0);
  EXPECT_EQ(DrawGraphAt({}, graph, false), 0);
  EXPECT_EQ(SelectBlendGraph(graph + 99, 0, 0), -1);
  EXPECT_EQ(*waits, 0);
  SetDrawClipRect({0, 0, 64, 64});
  EXPECT_EQ(FillRectangleShape({0, 0, 8, 8}, 0xFFFFFF), 0);
  EXPECT_EQ(*waits, 1);
  SetRunWhileInactive(true);
}

// Once a restart has found nothing that starts, no device draws, whatever was wished for.
TEST_F(Hardware, CountsNoDeviceWhileAFailedRestartHasTheGraphicsDown) {
  // Full screen is needed here, which Start does not offer, so the graphics are set up by hand.
  graphics_.emplace(GraphicsApi::kDirect3D11, test::kDrawingScreen, [] {
    SetBackendFactory(GraphicsApi::kDirect3D11, FakeBackend::Make);
    SetWindowModeSetting(false);
    SelectFullScreenResolutionMode(FullScreenResolution::kWholeMultiple);
  });
  ASSERT_TRUE(IsHardwareDrawingActive());
  // Enough failures to outlast every retry. With no display mode accepted either, the change finds
  // nothing to fall back on.
  FakeBackend::Behaviour().failedStarts = 100;
  test::Output().acceptsMode = [](const DisplayModeEntry&) { return false; };
  EXPECT_EQ(ChangeScreenGraphMode({320, 240}, 32), -1);
  EXPECT_FALSE(IsGraphicsStarted());
  EXPECT_FALSE(IsHardwareDrawingActive());
  // Accepts modes again before the fixture ends, as the output is not part of it.
  test::Output().acceptsMode = [](const DisplayModeEntry&) { return true; };
}

TEST_F(Hardware, SelectsOnlyLiveShadersOfTheRightKind) {
  Start();
  const std::array<std::byte, 4> code{};
  const int pixel = CreateShaderHandleFromMemory(ShaderKind::kPixel, code, true);
  EXPECT_EQ(CreateShaderHandleFromMemory(ShaderKind::kPixel, std::span(code).first(1)), -1);
  EXPECT_EQ(SetUserPixelShader(pixel), 0);
  // A live shader of the wrong kind is refused and the earlier choice stays. Deleting the chosen
  // shader sets the choice back to 0.
  EXPECT_EQ(SetUserPixelShader(CreateShaderHandleFromMemory(ShaderKind::kVertex, code)), -1);
  EXPECT_EQ(GetDrawState().userShaders.pixel, pixel);
  DeleteHandleGeneric(pixel);
  EXPECT_EQ(GetDrawState().userShaders.pixel, 0);
}

TEST_F(Hardware, FiltersOnTheProcessorWhatTheDeviceHasNoShaderFor) {
  Start();
  const int graph = PatternGraph({100, 70});
  // Source and target overlap in one graph and cross the texture edge at 64. The result covers
  // 59,58 to 69,68, so (69, 67) lies just outside and keeps its old colour.
  EXPECT_EQ(FilterGraphRectToGraph(graph, {60, 60, 70, 70}, graph, {59, 58}, filter::Invert{}), 0);
  EXPECT_EQ(TexelOf(graph, {59, 58}), Pattern(60, 60) ^ 0xFFFFFF);
  EXPECT_EQ(TexelOf(graph, {68, 67}), Pattern(69, 69) ^ 0xFFFFFF);
  EXPECT_EQ(TexelOf(graph, {69, 67}), Pattern(69, 67));
}

TEST_F(Hardware, FiltersThroughWorkTexturesOnlyWhereItMust) {
  FakeBackend::Behaviour().filterShader = {0};
  Start();
  const int graph = CreateDrawableScreenGraph({30, 10}, true);
  const auto callsOf = [&](int source, const GraphFilter& filter) {
    // Drops what the start and the making of the source graph recorded, so that only the filter's
    // own calls are returned.
    TakeCalls();
    EXPECT_EQ(FilterGraphToGraph(source, graph, filter), 0);
    return TakeCalls();
  };
  const std::string direct = "pass into 0,0-30,10 of 30x10";
  // Work textures are rounded up to powers of two, 30 to 32 and 10 to 16, while the pass still
  // covers only 30 by 10.
  const std::string aside = "pass into 0,0-30,10 of 32x16";
  EXPECT_EQ(callsOf(PatternGraph({30, 10}), filter::Invert{}), Calls{direct});
  // A pass cannot read the texture it draws into, so the result goes aside and is copied back. The
  // same holds when the target is only the filter's gradient.
  EXPECT_EQ(callsOf(graph, filter::Invert{}), (Calls{aside, "copy"}));
  EXPECT_EQ(callsOf(PatternGraph({30, 10}), filter::GradientMap{graph}), (Calls{aside, "copy"}));
  const int graphCount = GetGraphHandleCount();
  // This filter takes two passes. The first goes aside and the second reads that and draws
  // straight into the target, so no copy is needed. The work texture of the calls before is used
  // again, hence the unchanged count.
  EXPECT_EQ(callsOf(graph, filter::Gauss{}), (Calls{aside, direct}));
  EXPECT_EQ(GetGraphHandleCount(), graphCount);
}

// What a work texture holds.
struct Work {
  bool floats;
  int channelCount;
  int channelBits;
  bool operator==(const Work&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Work& work) {
    return out << (work.floats ? "float " : "integer ") << work.channelCount << " x " << work.channelBits;
  }
};

// A filter in place draws into a work texture. For floats, Direct3D 9 has it of four channels as wide as the source's,
// and counts a graph of one of its own float formats as float; Direct3D 11 asks only for floats, whatever their width.
TEST_F(Hardware, MakesFloatWorkTexturesOfEachDevicesOwnKind) {
  FakeBackend::Behaviour().filterShader = {0};
  const auto makeGraph = [](bool floats, int bits, int platformFormat) {
    GraphCreateSettings settings = ResetDrawableGraphCreateSettings(32, true);
    settings.drawableSettings.floatChannels = floats;
    settings.drawableSettings.channelCount = floats ? 4 : 0;
    settings.channelBits = bits;
    settings.platformFormat = platformFormat;
    return CreateBlankGraphWithSettings(settings, {30, 10});
  };
  const struct {
    GraphicsApi api;
    Direct3DVersion version;
    Work half, wide, ofPlatformFormat;
    // Work graphs left after three filters. It is 2 in both cases, because two of the three ask
    // for the same kind and share one.
    int made;
  } kCases[] = {{GraphicsApi::kDirect3D9, Direct3DVersion::k9, {true, 4, 16}, {true, 4, 32}, {true, 4, 32}, 2},
                {GraphicsApi::kDirect3D11, Direct3DVersion::k11, {true, 0, 0}, {true, 0, 0}, {false, 0, 0}, 2}};
  for (const auto& [api, version, half, wide, ofPlatformFormat, made] : kCases) {
    Start(api, version);
    const int graphs[] = {makeGraph(true, 16, 0), makeGraph(true, 32, 0), makeGraph(false, 0, 22)};
    // Counted after the three graphs are made, so that the difference holds only work textures.
    const int count = GetGraphHandleCount();
    std::vector<Work> works;
    for (const int graph : graphs) {
      ASSERT_EQ(FilterGraphInPlace(graph, filter::Invert{}), 0);
      const TextureFormatDesc& desc = FakeBackend::Running().lastPassTarget;
      works.push_back({desc.floatChannels, desc.channelCount, desc.channelBits});
    }
    EXPECT_EQ(works, (std::vector<Work>{half, wide, ofPlatformFormat})) << std::to_underlying(api);
    EXPECT_EQ(GetGraphHandleCount() - count, made) << std::to_underlying(api);
  }
}

// While graphics run, the textures and parts of graphs, a loaded graph's path, the handle tables, the lights, the
// filters' shaders and work textures, the rings' rows and the listeners lie in tracked memory; the end gives all of it
// back.
TEST_F(Hardware, KeepTheirStateInTrackedMemoryUntilTheyEnd) {
  FakeBackend::Behaviour().filterShader = {0};
  Start();
  const int graph = LoadImageToGraph(test::WritePng("a.png", test::MakeImage({100, 20}, Pattern)));
  ASSERT_GE(graph, 0);
  const int target = CreateDrawableScreenGraph({30, 10}, true);
  // Source and target are the same, which forces a work texture and a shader into being; the
  // circle below, drawn as a line of thickness 4, does the same for the ring's rows.
  ASSERT_EQ(FilterGraphToGraph(target, target, filter::Invert{}), 0);
  ASSERT_EQ(DrawCircleShape({40, 40}, 20, 0xFFFFFF, false, 4), 0);
  // The names are cut to their last 17 characters.
  const char* const kFiles[] = {"file:exture_layout.cpp ", "file:evice_handles.cpp ", "file:aphics/lights.cpp ",
                                "file:rs/pass_chain.cpp ", "file:hics/ring_spans.h ", "file:ics/listeners.cpp "};
  const char* const kSource = "file:reload_source.cpp ";
  const std::u16string path = MakeAbsolutePath(u"a.png");
  {
    const test::LogCapture log;
    DumpTrackedAllocs();
    for (const char* file : kFiles) EXPECT_TRUE(log.HasDumpLine(file, {})) << file << log.Text();
    // Looks for the start of the path in the block as well, so that the line found is the path
    // itself and not some other allocation of that file.
    EXPECT_TRUE(log.HasDumpLine(kSource, std::as_bytes(std::span(path).first(7)))) << log.Text();
  }

  graphics_.reset();
  const test::LogCapture log;
  DumpTrackedAllocs();
  for (const char* file : kFiles) EXPECT_FALSE(log.HasDumpLine(file, {})) << file << log.Text();
  EXPECT_FALSE(log.HasDumpLine(kSource, {})) << log.Text();
}

TEST_F(Hardware, ReportsAFilterThatFailsAndTriesAgain) {
  FakeBackend::Script& behaviour = FakeBackend::Behaviour();
  behaviour = {.refusesShaders = true, .filterShader = {0}};
  Start();
  const test::LogCapture log;
  const int graph = PatternGraph({30, 10});
  EXPECT_EQ(FilterGraphInPlace(graph, filter::Mono{}), -1);
  // A graph 100 wide needs a work texture of 128 by 16, more than the 64 the fake takes, so this
  // one fails for its texture and the one before for its shader.
  EXPECT_EQ(FilterGraphInPlace(PatternGraph({100, 10}), filter::Mono{}), -1);
  EXPECT_TRUE(log.Text().contains("フィルター用シェーダーの作成に失敗しました Mono.pso\n")) << log.Text();
  EXPECT_TRUE(log.Text().contains("作業用描画可能テクスチャの作成に失敗しました Size:128x16\n")) << log.Text();

  behaviour.refusesShaders = false;
  behaviour.drawResult = -1;
  EXPECT_EQ(FilterGraphInPlace(graph, filter::Mono{}), -1);
  // The failed pass drew into the work texture, so the graph itself is untouched.
  EXPECT_EQ(TexelOf(graph, {3, 4}), Pattern(3, 4));
  behaviour.drawResult = 0;
  EXPECT_EQ(FilterGraphInPlace(graph, filter::GradientMap{kBackScreen}), -1);
  // None of the failures may be remembered: the same filter on the same graph works once the
  // device does.
  EXPECT_EQ(FilterGraphInPlace(graph, filter::Mono{}), 0);
}

// Each form of a filter has a shader of its own name, which the log gives when it cannot be made.
TEST_F(Hardware, NamesTheShaderOfEachFormOfAFilter) {
  FakeBackend::Behaviour() = {.refusesShaders = true, .filterShader = {0}};
  Start();
  const test::LogCapture log;
  const int graph = PatternGraph({30, 10});
  using enum filter::BrightClip::Compare;
  // The results are not looked at, since each call fails for want of its shader; only the name it
  // asked for counts. Options add to that name: Fill, the comparison, Rev for reverse and _PMA for
  // premultiplied.
  FilterGraphInPlace(graph, filter::BrightClip{.compare = kGreater, .fill = true});
  FilterGraphInPlace(graph, filter::BrightClip{.compare = kLess, .fill = true, .premultiplied = true});
  FilterGraphInPlace(graph, filter::GradientMap{.gradientGraph = graph, .reverse = true});
  BlendGraphRectToGraph(graph, {0, 0, 30, 10}, graph, {},
                        {.graph = graph, .type = GraphBlendType::kChannelMix, .premultiplied = true});
  for (const char* name :
       {"BrightClipFillGreater.pso", "BrightClipFillLess_PMA.pso", "GradientMapRev.pso", "RGBAMix_Base_PMA.pso"}) {
    // The message before the name and the line end after it make sure that the whole name matches
    // and not a part of a longer one.
    EXPECT_TRUE(log.Text().contains(std::string("フィルター用シェーダーの作成に失敗しました ") + name + "\n")) << name;
  }
}

}  // namespace
}  // namespace varur
