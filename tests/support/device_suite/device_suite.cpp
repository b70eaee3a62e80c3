#include "support/device_suite/device_suite.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "media/base/async_load.h"
#include "media/base/log.h"
#include "media/font/draw_text.h"
#include "media/font/font.h"
#include "media/font/glyph.h"
#include "media/graphics/backend.h"
#include "media/graphics/device_handles.h"
#include "media/graphics/draw_frame.h"
#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_shape.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/graph.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/graph_record.h"
#include "media/graphics/mask.h"
#include "media/graphics/screen.h"
#include "media/graphics/system.h"
#include "media/image/image_operations.h"
#include "media/text/format.h"
#include "media/window/screen_mode.h"
#include "media/window/window.h"
#include "support/drawing/scenes.h"
#include "support/font_data/font_data.h"
#include "support/harness/win/host.h"
#include "support/log_capture/log_capture.h"

namespace test {

using namespace varur;

std::string NameOfApi(const testing::TestParamInfo<GraphicsApi>& info) {
  return info.param == GraphicsApi::kDirect3D11 ? "Direct3D11" : "Direct3D9";
}

const ShadowMapRecord& MakeBufferAndShadowMap() {
  Backend& backend = *GetDrawState().backend;
  BufferRecord& buffer = *GetDeviceHandles().indexBuffers.Create();
  buffer.elementSize = 2;
  buffer.elementCount = 6;
  EXPECT_TRUE(buffer.data.AllocateZeroed(12));
  EXPECT_EQ(backend.CreateBuffer(buffer), 0);
  EXPECT_EQ(FillBufferRange(buffer.Handle(), 4, std::array<std::byte, 4>{}), 0);

  ShadowMapRecord& map = *GetDeviceHandles().shadowMaps.Create();
  map.size = {32, 32};
  map.texelBits = 32;
  EXPECT_EQ(backend.CreateShadowMap(map), 0);
  return map;
}

void DrawWithShadowMapInMiddleSlot(const ShadowMapRecord& map) {
  const int graph = CreateGraphFromBaseImageSimple(MakeQuarters(0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF));
  DrawState& state = GetDrawState();
  state.shadowMaps = {0, map.Handle(), 0};
  state.shadowMapCount = 1;
  DrawGraphAt({0, 0}, graph, false);
  FlushDrawBatch();
  state.shadowMaps = {};
  state.shadowMapCount = 0;
}

namespace {

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kRounding = 2;

int Quarters() { return CreateGraphFromBaseImageSimple(MakeQuarters(kRed, kGreen, kBlue, kWhite)); }

int Flat(std::uint32_t argb) {
  return CreateGraphFromBaseImageSimple(MakeImage({8, 8}, [argb](int, int) { return argb; }, kFormatARGB32));
}

int GraphWith(const GraphCreateSettings& settings, const BaseImage& image) {
  return BuildGraphFromBaseImagesWithSettings({settings}, image, nullptr, false, false);
}

void FillScreen(std::uint32_t rgb) {
  SetBlendModeAndParam(BlendMode::kNone, 0);
  FillRectangleShape(Rect::At({}, GetScreenSizeOrDefault()), 0xFF000000 | rgb);
}

testing::AssertionResult Shows(Point at, std::uint32_t rgb) {
  const std::uint32_t found = GetDrawTargetPixelColor(at).value() & 0xFFFFFF;
  if (ColorDistance(found, rgb) <= kRounding) return testing::AssertionSuccess();
  return testing::AssertionFailure() << testing::Message() << std::hex << found << ", not " << rgb;
}

// Pixels of `picture` whose colour is nowhere within `reach` pixels of the same place in `reference`.
int CountStrayPixels(const Picture& picture, const Picture& reference, int reach, int tolerance) {
  int strays = 0;
  for (int y = 0; y < picture.size.height; ++y) {
    for (int x = 0; x < picture.size.width; ++x) {
      const Rect around = Intersect({x - reach, y - reach, x + reach + 1, y + reach + 1}, Rect::At({}, picture.size));
      bool found = false;
      for (int v = around.top; v < around.bottom; ++v) {
        for (int u = around.left; u < around.right; ++u) {
          found |= ColorDistance(picture.At(x, y), reference.At(u, v)) <= tolerance;
        }
      }
      strays += !found;
    }
  }
  return strays;
}

// Where a device goes by other rules than the software renderer. Every other scene matches pixel for pixel.
struct Leeway {
  int reach = 0;
  int softwareOnly = 0;  // pixels that have no counterpart even so
  int tolerance = kRounding;
};
const std::map<std::string_view, Leeway> kLeeway = {
    {"rotated", {1, 2}},  // software turns and scales in whole pixels
    {"pivoted", {1}},
    {"turned_text", {1}},
    {"tiled", {1, 64}},           // which lets a sliver of the next tiles in
    {"four_corners", {8, 1}},     // and it creases a trapezium along the diagonal, on which a pixel may fall either way
    {"straight_shapes", {1, 2}},  // a device's triangles have their corners between pixels
    {"blend_graphs", {0, 0, 6}},  // a wipe's edge is a level wider in software
};

// A triangle's outline runs exactly between two rows, and a device may light either.
std::string ListWrongDeviceProbes(Scene scene, const Picture& picture, int tolerance) {
  constexpr Point kOnTriangleOutline{110, 50};
  std::erase_if(scene.probes, [&](const Probe& probe) { return probe.at == kOnTriangleOutline; });
  return ListWrongProbes(scene, picture, tolerance);
}

TEST_P(DeviceSuite, DrawsTheScenesAsSoftwareDoes) {
  std::vector<Picture> references;
  {
    const RunningGraphics software;
    for (const Scene& scene : DrawingScenes()) references.push_back(RenderScene(scene));
  }
  const RunningGraphics graphics(GetParam());
  for (auto reference = references.begin(); const Scene& scene : DrawingScenes()) {
    const Picture picture = RenderScene(scene);
    const Leeway leeway = kLeeway.contains(scene.name) ? kLeeway.at(scene.name) : Leeway{};
    EXPECT_EQ(ListWrongDeviceProbes(scene, picture, kRounding), "");
    EXPECT_EQ(CountStrayPixels(picture, *reference, leeway.reach, leeway.tolerance), 0) << scene.name;
    EXPECT_LE(CountStrayPixels(*reference++, picture, leeway.reach, leeway.tolerance), leeway.softwareOnly)
        << scene.name;
  }
}

// Sampled at their texel's edge, pixels might show either neighbour: texels would be lost and doubled. Quads whose
// corners lie on the device's pixel grid show each texel once. A tiled area of odd size has its centre between pixels;
// its copies go where software truncates them to.
TEST_P(DeviceSuite, PutsSourceRectanglesAndTilesTexelForPixel) {
  const RunningGraphics graphics(GetParam());
  const auto texel = [](int x, int y) { return static_cast<std::uint32_t>((x * 16) << 16 | (y * 16) << 8); };
  const int graph =
      CreateGraphFromBaseImageSimple(MakeImage({12, 12}, [&](int x, int y) { return 0xFF000000 | texel(x, y); }));
  ClearDrawTarget();
  DrawGraphSourceRectF({10, 10}, {0, 0, 12, 12}, graph, false);
  // Three copies a side about the centre: (6, 36) puts the middle one's corner on (0, 30), (26.5, 36.5) on (20, 30).
  DrawGraphTiledInRect({0, 30, 12, 42}, {}, 1, 0, graph, false);
  DrawGraphTiledInRect({20, 30, 33, 43}, {}, 1, 0, graph, false);
  KeepDrawTarget(GetParam() == GraphicsApi::kDirect3D11 ? "texel_for_pixel_d3d11" : "texel_for_pixel_d3d9");
  const Picture picture = ReadDrawTarget();
  const auto row = [&](int left, int y) {
    std::vector<std::uint32_t> pixels;
    for (int x = left; x < left + 12; ++x) pixels.push_back(picture.At(x, y) & 0xFFFFFF);
    return pixels;
  };
  const auto texels = [&](int y) {
    std::vector<std::uint32_t> pixels;
    for (int x = 0; x < 12; ++x) pixels.push_back(texel(x, y));
    return pixels;
  };
  EXPECT_EQ(row(10, 15), texels(5));
  EXPECT_EQ(row(0, 35), texels(5));
  EXPECT_EQ(row(20, 36), texels(6));
}

TEST_P(DeviceSuite, DrawsTheScenesFromTexturesOf16Bits) {
  const RunningGraphics graphics(GetParam(), kDrawingScreen, [] { ChangeScreenGraphMode(kDrawingScreen, 16); });
  for (const Scene& scene : DrawingScenes()) EXPECT_EQ(ListWrongDeviceProbes(scene, RenderScene(scene), 12), "");
}

TEST_P(DeviceSuite, BlendsInTheModesThatSoftwareLacks) {
  using enum BlendMode;
  const RunningGraphics graphics(GetParam());
  // 0x402010 at half alpha, drawn at half strength over 0x204060.
  const int graph = Flat(0x80402010);
  const std::pair<BlendMode, std::uint32_t> cases[] = {{kKeepTarget, 0x204060},
                                                       {kInvertTarget, 0x38180A},
                                                       {kAlphaTimes4, 0x585058},
                                                       {kAddTimes4, 0x606070},
                                                       {kReplace, 0x402010},
                                                       {kOver, 0x585058},
                                                       {kPremultipliedAlpha, 0x384050},
                                                       {kPremultipliedAdd, 0x405068},
                                                       {kPremultipliedSubtract, 0x003058},
                                                       {kPremultipliedInvertSource, 0x78A0C0},
                                                       {kPremultipliedAlphaTimes4, 0x987068},
                                                       {BlendMode{31}, 0x58586A}};
  for (const auto& [mode, expected] : cases) {
    FillScreen(0x204060);
    SetBlendModeAndParam(mode, 128);
    DrawGraphAt({}, graph, true);
    EXPECT_TRUE(Shows({4, 4}, expected)) << "mode " << std::to_underlying(mode);
  }
}

TEST_P(DeviceSuite, RefusesRingsThinnerThanTwoPixels) {
  const RunningGraphics graphics(GetParam());
  const ColorCode white = MakeScreenColorCode(255, 255, 255);
  FillScreen(0);
  const Picture before = ReadDrawTarget();
  for (const int thickness : {0, -1}) {
    EXPECT_EQ(DrawCircleShape({20, 20}, 10, white, false, thickness), -1) << thickness;
    EXPECT_EQ(DrawOvalShape({20, 20}, 10, 6, white, false, thickness), -1) << thickness;
  }
  EXPECT_EQ(ReadDrawTarget(), before);
}

TEST_P(DeviceSuite, WeighsByABlendGraphUntilThatIsDeleted) {
  using enum BlendGraphParams::Kind;
  const RunningGraphics graphics(GetParam());
  const int red = Flat(0xFF000000 | kRed);
  const int quarterBlue = Flat(0x40000000 | kBlue);
  const std::pair<BlendGraphParams, std::uint32_t> cases[] = {
      {{.kind = kPlain}, 0x400000},
      {{.kind = kRatio, .ratio = 128}, 0x4F0050},  // 0x7F0080 at an alpha of 159
      {{.kind = kWipe, .border = 64, .borderRange = 1}, kRed},
      {{.kind = kWipe, .border = 65, .borderRange = 1}, 0},
      {{.kind = kWipe, .border = 0, .borderRange = 200}, kRed},
      {{.kind = kWipe, .border = 128, .borderRange = 200}, 0x3F0000},
      {{.kind = kWipe, .border = 255, .borderRange = 200}, 0}};
  for (int number = 0; const auto& [params, expected] : cases) {
    FillScreen(0);
    SelectBlendGraphWithParams(quarterBlue, params);
    SetBlendModeAndParam(BlendMode::kAlpha, 255);
    DrawGraphAt({}, red, true);
    EXPECT_TRUE(Shows({4, 4}, expected)) << "case " << number++;
  }

  DeleteHandleObject(quarterBlue);
  DrawGraphAt({}, red, true);
  EXPECT_TRUE(Shows({4, 4}, kRed));
}

TEST_P(DeviceSuite, QueuedDrawsKeepTheSettingsAndPixelsOfTheirTime) {
  const RunningGraphics graphics(GetParam());
  const int graph = Flat(0xFF404040);
  DrawGraphAt({0, 0}, graph, true);
  SetDrawColorOffsetRGB(16, 0, -16);
  DrawGraphAt({10, 0}, graph, true);
  SetDrawColorOffsetRGB(0, 0, 0);
  SetAlphaTestMode({true, Comparison::kLess, 255});
  DrawGraphAt({20, 0}, graph, true);
  SetAlphaTestMode({});
  DrawGraphAt({30, 0}, graph, true);
  FillGraphColor(graph, {0, 255, 0, 255});
  DrawGraphAt({40, 0}, graph, true);
  DeleteHandleObject(graph);

  const std::uint32_t offset = GetDrawState().device.shaders ? 0x504030 : 0x404040;
  for (int x = 4; const std::uint32_t expected : {0x404040u, offset, 0u, 0x404040u, kGreen}) {
    EXPECT_TRUE(Shows({x, 4}, expected)) << x;
    x += 10;
  }
}

TEST_P(DeviceSuite, DrawsThousandsOfTilesInAFewCalls) {
  const RunningGraphics graphics(GetParam());
  const int graph = Quarters();
  FlipScreen();
  for (int y = 0; y < kDrawingScreen.height; ++y) {
    for (int x = 0; x < kDrawingScreen.width; ++x)
      DrawGraphSourceRect({x, y}, Rect::At({x % 16, y % 16}, {1, 1}), graph, false);
  }
  const Picture picture = ReadDrawTarget();
  const std::uint32_t colors[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
  for (int y = 0; y < kDrawingScreen.height; ++y) {
    for (int x = 0; x < kDrawingScreen.width; ++x)
      ASSERT_EQ(picture.At(x, y), colors[y / 8 % 2][x / 8 % 2]) << x << ' ' << y;
  }
  EXPECT_LT(GetDrawState().drawCallCount, 40);
}

TEST_P(DeviceSuite, DrawsAGraphOfManyTexturesAsOne) {
  const RunningGraphics graphics(GetParam());
  const BaseImage image =
      MakeImage({45, 37}, [](int x, int y) { return static_cast<std::uint32_t>(x * 5 << 16 | y * 6); });
  const auto drawn = [&](int maxTextureSize, std::size_t textures) {
    const int graph = GraphWith({.maxTextureSize = maxTextureSize}, image);
    EXPECT_EQ(LookupGraphRecord(graph)->parts.size(), textures);
    FillScreen(0);
    DrawGraphAt({-5, -3}, graph, false);
    DrawGraphStretched({140, 0, 50, 37}, graph, false);
    DrawGraphRotatedF({30, 68}, 1, 0, graph, false, {.y = true});
    DrawGraphQuadF({OnPixelGrid({120, 45}), OnPixelGrid({120, 90}), OnPixelGrid({83, 90}), OnPixelGrid({83, 45})},
                   graph, false);
    return ReadDrawTarget();
  };
  const Picture whole = drawn(0, 1);
  EXPECT_EQ(whole.At(0, 0), 25u << 16 | 18);
  EXPECT_EQ(CountDifferentPixels(drawn(16, 20), whole), 0);

  // Read back, a rectangle must lie within one of the textures, which begin every 16 pixels.
  const int pieces = GraphWith({.maxTextureSize = 16}, image);
  const int target = CreateDrawableScreenGraph({8, 8}, false);
  EXPECT_EQ(CopyGraphRectToGraph({pieces}, {14, 0, 18, 4}, {}, target), -1);
  ASSERT_EQ(CopyGraphRectToGraph({pieces}, {16, 17, 20, 21}, {}, target), 0);
  SetDrawTargetScreen(target);
  EXPECT_EQ(GetDrawTargetPixelColor({3, 3}), MakeScreenColorCode(19 * 5, 0, 20 * 6));
}

TEST_P(DeviceSuite, TakesMipLevelsAndBlocks) {
  const RunningGraphics graphics(GetParam());
  // Shrunk to a quarter, a chequer of single pixels is grey only if its levels were made by halving.
  const BaseImage chequer = MakeImage({16, 16}, [](int x, int y) { return (x + y) % 2 == 0 ? kWhite : 0; });
  DrawGraphStretched({0, 0, 4, 4}, GraphWith({.mipLevelCount = kFullMipChain}, chequer), false);
  EXPECT_TRUE(Shows({2, 2}, 0x7F7F7F));

  // Levels that an image carries are converted like its first.
  BaseImage carried{.format = kFormatRGB24, .width = 8, .height = 8, .pitch = 24, .mipLevelCount = 2};
  ASSERT_TRUE(AllocPixels(carried));
  std::ranges::fill(carried.storage, std::byte{0x40});
  BaseImage firstLevel = BorrowBaseImage(carried.AsTarget(), carried.Extent());
  PaintBaseImage(firstLevel, {255, 0, 0, 255});
  const int levels = GraphWith({}, carried);
  DrawGraphAt({10, 0}, levels, false);
  DrawGraphStretched({20, 0, 24, 4}, levels, false);
  EXPECT_TRUE(Shows({17, 7}, kRed));
  EXPECT_TRUE(Shows({23, 3}, 0x404040));

  // Carried levels go in as they are, the first with them: the transparent colour takes no alpha from them.
  constexpr std::uint32_t kMagenta = 0xFF00FF;
  BaseImage keyed{.format = kFormatRGB24, .width = 8, .height = 8, .pitch = 24, .mipLevelCount = 2};
  ASSERT_TRUE(AllocPixels(keyed));
  for (std::size_t at = 0; at < keyed.storage.size(); ++at)
    keyed.storage.data()[at] = std::byte(at % 3 == 1 ? 0 : 0xFF);
  FillScreen(kGreen);
  const int keyedGraph = GraphWith({.alphaTest = true}, keyed);
  DrawGraphAt({40, 0}, keyedGraph, true);
  DrawGraphStretched({50, 0, 54, 4}, keyedGraph, true);
  EXPECT_TRUE(Shows({44, 4}, kMagenta));
  EXPECT_TRUE(Shows({52, 2}, kMagenta));

  // Two blocks, each all of its first colour.
  constexpr std::uint16_t kBlocks[] = {0xF800, 0, 0, 0, 0x001F, 0, 0, 0};
  BaseImage blocks{.format = BlockFormat(BlockCode::kDxt1), .width = 8, .height = 4};
  ASSERT_TRUE(blocks.storage.Assign(as_bytes(std::span(kBlocks))));
  DrawGraphAt({30, 0}, GraphWith({}, blocks), false);
  EXPECT_TRUE(Shows({33, 3}, kRed));
  EXPECT_TRUE(Shows({34, 3}, kBlue));
}

TEST_P(DeviceSuite, KeepsAlphaInATargetAndCopiesItOntoItself) {
  const RunningGraphics graphics(GetParam());
  const int target = CreateDrawableScreenGraph({16, 8}, true);
  SetDrawTargetScreen(target);
  SetBlendModeAndParam(BlendMode::kReplace, 128);
  FillRectangleShape({0, 0, 4, 8}, 0xFF000000 | kRed);
  ASSERT_EQ(CopyGraphRectToGraph({target}, {0, 0, 8, 8}, {6, 0}, target), 0);
  EXPECT_EQ(GetDrawTargetPixelColor({7, 0}), 0xFFFF0000);

  SetDrawTargetScreen(kBackScreen);
  FillScreen(kBlue);
  DrawGraphAt({}, target, true);
  EXPECT_TRUE(Shows({3, 4}, 0x80007F));
  EXPECT_TRUE(Shows({5, 4}, kBlue));
  EXPECT_TRUE(Shows({9, 4}, 0x80007F));
}

TEST_P(DeviceSuite, DrawsVertexListsWithTheirAddressModes) {
  const RunningGraphics graphics(GetParam());
  const auto corner = [](float x, float y) { return ScreenVertex{.x = x, .y = y, .u = x / 16, .v = y / 16}; };
  SetTextureAddressModes(TextureAddress::kWrap, TextureAddress::kClamp, kAllSamplers);
  DrawTransformedVertexList(std::array{corner(0, 0), corner(32, 0), corner(32, 32), corner(0, 32)},
                            PrimitiveType::kTriangleFan, Quarters(), false);
  EXPECT_TRUE(Shows({20, 4}, kRed));
  EXPECT_TRUE(Shows({4, 20}, kBlue));

  // More than any buffer of the back end's holds at first.
  std::vector<ScreenVertex> many(60000);
  many.insert(many.end(), {corner(40, 0), corner(60, 0), corner(40, 20)});
  DrawTransformedVertexList(many, PrimitiveType::kTriangleList, kNoTexture, false);
  EXPECT_TRUE(Shows({44, 4}, kWhite));
}

TEST_P(DeviceSuite, LoadsOnOtherThreads) {
  const RunningGraphics graphics(GetParam());
  const std::string file = WritePng("quarters.png", MakeQuarters(kRed, kGreen, kBlue, kWhite));
  EnableAsyncLoad(true);
  const std::array graphs{LoadImageToGraph(file), LoadImageToGraph(file), LoadImageToGraph(file)};
  EnableAsyncLoad(false);
  ASSERT_TRUE(PumpUntil([] { return GetPendingAsyncLoadCount() == 0; }));
  for (const int graph : graphs) EXPECT_EQ(DrawnPicture(graph).At(12, 4), kGreen);
}

TEST_P(DeviceSuite, ANewDeviceGetsTheGraphsAndSettingsBack) {
  const RunningGraphics graphics(GetParam());
  const int keyed = CreateGraphFromBaseImageSimple(MakeQuarters(0, kGreen, kBlue, kWhite));
  SetupMaskScreen();
  SetDrawTargetScreen(CreateDrawableScreenGraph({32, 32}, false));
  SetDrawClipRect({0, 0, 16, 12});
  DrawGraphAt({}, keyed, true);

  ASSERT_EQ(ResetDeviceKeepMode(), 0);
  FillScreen(kRed);
  DrawGraphAt({}, keyed, true);
  EXPECT_TRUE(Shows({4, 4}, kRed));
  EXPECT_TRUE(Shows({12, 4}, kGreen));
  EXPECT_TRUE(Shows({12, 14}, 0));
}

// A buffer that the new device refuses is told in the log and left out; the rest comes back, and the restore succeeds.
TEST_P(DeviceSuite, ANewDeviceGoesOnPastABufferThatItRefuses) {
  const RunningGraphics graphics(GetParam());
  BufferRecord& empty = *GetDeviceHandles().indexBuffers.Create();
  empty.elementSize = 2;
  BufferRecord& kept = *GetDeviceHandles().indexBuffers.Create();
  kept.elementSize = 2;
  kept.elementCount = 6;
  ASSERT_TRUE(kept.data.AllocateZeroed(12));
  ASSERT_EQ(GetDrawState().backend->CreateBuffer(kept), 0);
  const int graph = Quarters();

  const LogCapture log;
  SetLogOutputEnabled(true);
  ASSERT_EQ(ResetDeviceKeepMode(), 0);
  EXPECT_TRUE(log.Text().contains("インデックスバッファの作成に失敗しました")) << log.Text();
  EXPECT_EQ(empty.object, nullptr);
  EXPECT_NE(kept.object, nullptr);
  EXPECT_EQ(DrawnPicture(graph).At(12, 4), kGreen);
}

// The screen's quarters are looked for in the middle of each quarter of the picture.
bool WindowShowsTheQuarters(std::string_view name) {
  const int graph = Quarters();
  SetDrawTargetScreen(kBackScreen);
  DrawGraphStretched(Rect::At({}, GetScreenSizeOrDefault()), graph, false);
  return PumpUntil([&] {
    FlipScreen();
    const Rect picture = GetWindowLayout().picture;
    const Screenshot shot = TakeScreenshot(GetMainWindow(), name);
    if (!Rect{0, 0, shot.width, shot.height}.Contains(picture)) return false;
    const auto at = [&](int x, int y) {
      return shot.At(picture.left + picture.Width() * x / 20, picture.top + picture.Height() * y / 20);
    };
    return at(1, 1) == kRed && at(9, 9) == kRed && at(11, 9) == kGreen && at(9, 11) == kBlue && at(19, 19) == kWhite;
  });
}

// The face that the set-up installs, and every font type.
constexpr std::string_view kJapaneseFace = "VL Gothic";
constexpr FontType kFontTypes[] = {FontType::kNormal,
                                   FontType::kEdge,
                                   FontType::kAntialiasing,
                                   FontType::kAntialiasingEdge,
                                   FontType::kAntialiasing4x4,
                                   FontType::kAntialiasingEdge4x4,
                                   FontType::kAntialiasing8x8,
                                   FontType::kAntialiasingEdge8x8,
                                   FontType::kAntialiasing16x16,
                                   FontType::kAntialiasingEdge16x16};

// A device keeps finer coverage than memory (64 or 256 levels against 16, a full edge opaque against 240 of 255),
// and its edge adds up the coverage of every body pixel that reaches it, which a memory cell takes the most of; an
// edge of one pixel reaches the diagonal neighbours there. So a device may darken an edge's fading rim, but its
// body must agree with software within the rounding of the coarser levels, it covers at least as much, and its ink
// lies no further than a pixel from software's.
struct TextInk {
  int body;   // red: the text
  int cover;  // red and green: text and edge together
};
TextInk InkAt(const Picture& picture, int x, int y) {
  const std::uint32_t pixel = picture.At(x, y);
  return {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF))};
}

struct Specimen {
  std::string name;
  Picture picture;
};

// As if its texture could not be made: the font keeps its glyphs in memory, as in software drawing.
int CreateFontInMemory(std::string_view face, const FontStyle& style) {
  DrawState& state = GetDrawState();
  Backend* const device = std::exchange(state.backend, nullptr);
  const int font = CreateFontByName(face, style);
  state.backend = device;
  EXPECT_FALSE(GetFontUsesTextureCache(font));
  return font;
}

enum class Cache { kUsual, kMemory };

std::vector<Specimen> DrawEdgedAndSmoothText(GraphicsApi api, Cache cache = Cache::kUsual) {
  constexpr Size kScreen{320, 40};
  const RunningGraphics graphics(api, kScreen);
  EXPECT_EQ(GetGraphicsApi(), api);
  std::vector<Specimen> specimens;
  for (const FontType type : kFontTypes) {
    for (const int edgeSize : {1, 3}) {
      if (!HasEdge(type) && edgeSize > 1) continue;
      ClearDrawTarget();
      const FontStyle style{.size = 22, .type = type, .edgeSize = edgeSize};
      const int font =
          cache == Cache::kMemory ? CreateFontInMemory(kJapaneseFace, style) : CreateFontByName(kJapaneseFace, style);
      DrawTextWithFont({4, 6}, "勇者は薬草 Quick jig",
                       {MakeScreenColorCode(255, 0, 0), font, MakeScreenColorCode(0, 255, 0)});
      specimens.push_back({Format("type %d, edge %d", std::to_underlying(type), edgeSize), ReadDrawTarget()});
    }
  }
  return specimens;
}

TEST_P(DeviceSuite, DrawsEdgedAndSmoothSystemTextAsSoftwareDoes) {
  // A memory cell rounds the coverage down to 16 levels and then drops one, and its blend rounds again.
  constexpr int kLevels = 2 * 16 + 4;
  constexpr int kReach = 1;
  const std::vector<Specimen> references = DrawEdgedAndSmoothText(GraphicsApi::kSoftware);
  const std::vector<Specimen> specimens = DrawEdgedAndSmoothText(GetParam());
  ASSERT_EQ(specimens.size(), references.size());
  for (std::size_t i = 0; i < specimens.size(); ++i) {
    const Picture& picture = specimens[i].picture;
    const Picture& reference = references[i].picture;
    SCOPED_TRACE(specimens[i].name);
    int wrongBodies = 0, thinner = 0, astray = 0, inked = 0;
    for (int y = 0; y < picture.size.height; ++y) {
      for (int x = 0; x < picture.size.width; ++x) {
        const TextInk found = InkAt(picture, x, y);
        const TextInk wanted = InkAt(reference, x, y);
        wrongBodies += std::abs(found.body - wanted.body) > kLevels;
        thinner += found.cover < wanted.cover - kLevels;
        inked += wanted.cover > 0;
        if (found.cover <= kLevels) continue;
        bool nearInk = false;
        for (int v = std::max(y - kReach, 0); v <= std::min(y + kReach, picture.size.height - 1); ++v) {
          for (int u = std::max(x - kReach, 0); u <= std::min(x + kReach, picture.size.width - 1); ++u) {
            nearInk |= InkAt(reference, u, v).cover > 0;
          }
        }
        astray += !nearInk;
      }
    }
    EXPECT_GT(inked, 1000);
    EXPECT_EQ(wrongBodies, 0);
    EXPECT_EQ(thinner, 0);
    EXPECT_EQ(astray, 0);
  }
}

// The same memory cells as software's, blended by the device.
TEST_P(DeviceSuite, DrawsTextFromAMemoryCacheAsSoftwareDoes) {
  const std::vector<Specimen> references = DrawEdgedAndSmoothText(GraphicsApi::kSoftware);
  const std::vector<Specimen> specimens = DrawEdgedAndSmoothText(GetParam(), Cache::kMemory);
  ASSERT_EQ(specimens.size(), references.size());
  for (std::size_t i = 0; i < specimens.size(); ++i) {
    SCOPED_TRACE(specimens[i].name);
    EXPECT_GT(std::ranges::count_if(references[i].picture.pixels, [](std::uint32_t pixel) { return pixel != 0; }),
              1000);
    EXPECT_EQ(CountStrayPixels(specimens[i].picture, references[i].picture, 0, kRounding), 0);
    EXPECT_EQ(CountStrayPixels(references[i].picture, specimens[i].picture, 0, kRounding), 0);
  }
}

// A blend that ignores alpha shows all of a glyph's quad. An unscaled vertical glyph on whole pixels, here a box of
// 12 x 12 at (10, 6), has none of its cell's border above or below it.
TEST_P(DeviceSuite, DrawsNothingOfItsCellAboveOrBelowAVerticalGlyph) {
  const RunningGraphics graphics(GetParam());
  const int font = CreateDataFont(
      {1, {{U'L', std::vector<std::string>(12, std::string(12, '#')), {2, 2}, 16}}, {.height = 16, .cellWidth = 16}});
  FillRectangleShape({0, 0, 40, 30}, MakeScreenColorCode(255, 255, 255));
  SetBlendModeAndParam(BlendMode::kMultiply, 255);
  DrawTextWithFont({8, 4}, "L", {MakeScreenColorCode(255, 0, 0), font, 0, TextDirection::kVertical});
  SetBlendModeAndParam(BlendMode::kNone, 0);
  const Picture picture = ReadDrawTarget();
  for (const auto& [at, rgb] : std::initializer_list<std::pair<Point, std::uint32_t>>{{{10, 6}, 0xFF0000},
                                                                                      {{21, 17}, 0xFF0000},
                                                                                      {{15, 5}, 0xFFFFFF},
                                                                                      {{15, 18}, 0xFFFFFF},
                                                                                      {{10, 5}, 0xFFFFFF},
                                                                                      {{21, 18}, 0xFFFFFF}}) {
    EXPECT_EQ(picture.At(at.x, at.y), rgb) << at.x << ',' << at.y;
  }
}

// Upright, vertical, scaled and turned, whole and in pieces of the sheet: where a texture cache would put the ink.
TEST_P(DeviceSuite, PlacesTextFromAMemoryCacheAsFromATexture) {
  const RunningGraphics graphics(GetParam(), {320, 200});
  const auto draw = [](int font) {
    ClearDrawTarget();
    const TextStyle style{MakeScreenColorCode(255, 255, 255), font};
    DrawTextWithFont({4, 4}, "勇者は薬草 Quick jig", style);
    DrawTextWithFont({290, 40}, "縦書き\nab", {style.color, font, 0, TextDirection::kVertical});
    DrawScaledTextWithFontF({4, 40}, {1.5, 2}, "拡大 Scale", style);
    DrawRotatedTextWithFont({140, 150}, {1, 1}, {{60, 12}, -0.4}, "回転 Rotate", style);
    return ReadDrawTarget();
  };
  const FontStyle style{.size = 20, .type = FontType::kAntialiasing};
  const Picture texture = draw(CreateFontByName(kJapaneseFace, style));
  const Picture memory = draw(CreateFontInMemory(kJapaneseFace, style));
  KeepDrawTarget(Format("memory_text_%s", NameOfApi({GetParam(), 0}).c_str()));
  // A texture cell keeps 64 levels where memory keeps 16.
  constexpr int kLevels = 2 * 16 + 4;
  EXPECT_GT(std::ranges::count_if(memory.pixels, [](std::uint32_t pixel) { return pixel != 0; }), 1500);
  EXPECT_LE(CountStrayPixels(memory, texture, 1, kLevels), 10);
  EXPECT_LE(CountStrayPixels(texture, memory, 1, kLevels), 10);
}

TEST_P(DeviceSuite, ShowsThePictureAtEverySizeOfTheWindow) {
  const RunningGraphics graphics(GetParam(), {320, 200});
  EXPECT_TRUE(WindowShowsTheQuarters("device_window"));
  SetWindowExtendRate(1.5);
  EXPECT_TRUE(WindowShowsTheQuarters("device_extended"));
  ASSERT_EQ(SetWindowedMode(false), 0);
  EXPECT_TRUE(WindowShowsTheQuarters("device_borderless"));
  SelectFullScreenResolutionMode(FullScreenResolution::kDesktop);
  EXPECT_TRUE(IsExclusiveFullScreen());
  EXPECT_TRUE(WindowShowsTheQuarters("device_exclusive"));
  // The device keeps the monitor it took, by which the pointer is mapped.
  EXPECT_EQ(CurrentScreenMode().fullScreenDisplayArea, GetDisplayInUse()->area);
  ASSERT_EQ(SetWindowedMode(true), 0);
  EXPECT_TRUE(WindowShowsTheQuarters("device_window_again"));
  EXPECT_EQ(CurrentScreenMode().fullScreenDisplayArea, std::nullopt);
  EXPECT_EQ(GetGraphicsApi(), GetParam());
}

}  // namespace
}  // namespace test
