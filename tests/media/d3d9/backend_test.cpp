// The back end on a real device.
#include "media/d3d9/backend.h"

#include <gmock/gmock.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "media/base/clock.h"
#include "media/base/memory.h"
#include "media/d3d9/handle_objects.h"
#include "media/d3d9/scene_textures.h"
#include "media/font/draw_text.h"
#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_shape.h"
#include "media/graphics/graph.h"
#include "media/graphics/graph_blend.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/screen.h"
#include "media/window/displays.h"
#include "media/window/screen_mode.h"
#include "media/window/window.h"
#include "media/window/window_screen.h"
#include "support/device_suite/device_suite.h"
#include "support/drawing/filtering.h"
#include "support/drawing/scenes.h"
#include "support/log_capture/log_capture.h"

namespace test {
INSTANTIATE_TEST_SUITE_P(WithShaders, DeviceSuite, testing::Values(varur::GraphicsApi::kDirect3D9), NameOfApi);
INSTANTIATE_TEST_SUITE_P(WithoutShaders, DeviceSuite, testing::Values(varur::GraphicsApi::kDirect3D9), NameOfApi);
}  // namespace test

namespace varur::d3d9 {
namespace {

constexpr GraphicsApi kApi = GraphicsApi::kDirect3D9;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;

// A suite's name says whether its device has shaders.
class ShaderSwitch : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& test) override {
    const bool without = std::string_view(test.test_suite_name()).starts_with("WithoutShaders");
    LimitShaderModel(without ? ShaderModel::kNone : ShaderModel::k3);
  }
};
const bool kSwitchInstalled = (testing::UnitTest::GetInstance()->listeners().Append(new ShaderSwitch), true);

void AllowEx() { SetDirect3DVersionChoice(Direct3DVersion::k9Ex); }

int CountOccurrences(std::string_view text, std::string_view part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

int Quarters() { return CreateGraphFromBaseImageSimple(test::MakeQuarters(kRed, kGreen, 0x0000FF, 0xFFFFFF)); }

TEST(WithoutShaders, TheDeviceReallyHasNone) {
  const test::RunningGraphics graphics(kApi);
  test::DrawnPicture(Quarters());
  ComPtr<IDirect3DPixelShader9> shader;
  CurrentRenderer()->device->GetPixelShader(&shader);
  EXPECT_EQ(shader.Get(), nullptr);
  EXPECT_EQ(GetShaderModelLevel(), 0);
  EXPECT_EQ(SetRenderTargetSlot(1, CreateDrawableScreenGraph({8, 8}, false), 0, 0), -1);
}

// A blend graph of two texels, stretched over four pixels: the channel mix takes the nearest texel's blue.
TEST(Direct3D9, MixesChannelsFromTheNearestTexels) {
  const test::RunningGraphics graphics(kApi);
  const int graph = test::MakeAlphaGraph(4, {0, 0, 0, 0});
  const GraphBlend blend{.graph = test::MakeAlphaGraph(2, {0, 200}),
                         .type = GraphBlendType::kChannelMix,
                         .channels = {.blue = ChannelMix::kBlendBlue}};
  EXPECT_EQ(BlendGraphRectToGraph(graph, {0, 0, 4, 1}, graph, {}, blend), 0);
  EXPECT_EQ(test::ReadGraph(graph), (test::Pixels{0, 0, 200, 200}));
}

TEST(Direct3D9, FiltersAgreeWithTheProcessor) {
  EXPECT_EQ(test::ListFilterDifferences(kApi), "");
  const test::RunningGraphics graphics(kApi);
  EXPECT_EQ(test::ListDeviceOnlyFilterFaults(), "");
}

TEST(Direct3D9, AFilterThatIsTooLongForTheDeviceRunsInSoftware) {
  LimitShaderModel(ShaderModel::k2);
  {
    const test::RunningGraphics graphics(kApi);
    EXPECT_EQ(GetShaderModelLevel(), 200);
    EXPECT_FALSE(GetDrawState().backend->FindFilterShader("Mono").empty());
    EXPECT_TRUE(GetDrawState().backend->FindFilterShader("Gauss_32Pixel_PS").empty());
  }
  EXPECT_EQ(test::ListFilterDifferences(kApi), "");
}

TEST(WithoutShaders, FiltersRunInSoftware) { EXPECT_EQ(test::ListFilterDifferences(kApi), ""); }

// It has no managed textures, so every upload and read takes the other road.
TEST(Direct3D9, TheExDeviceDrawsTheSame) {
  std::vector<test::Picture> references;
  {
    const test::RunningGraphics graphics(kApi);
    ASSERT_FALSE(CurrentRenderer()->device.IsEx());
    for (const test::Scene& scene : test::DrawingScenes()) references.push_back(test::RenderScene(scene));
  }
  const test::RunningGraphics graphics(kApi, test::kDrawingScreen, AllowEx);
  ASSERT_TRUE(CurrentRenderer()->device.IsEx());
  for (auto reference = references.begin(); const test::Scene& scene : test::DrawingScenes()) {
    EXPECT_EQ(test::CountDifferentPixels(test::RenderScene(scene), *reference++), 0) << scene.name;
  }
  const test::Pixels pixels{0x80FF0000, 0x0000FF00, 0xFF123456, 0x01020304};
  EXPECT_EQ(test::ReadGraph(test::MakeAlphaGraph(2, pixels)), pixels);

  // A blue, a red and a green block for the levels of 4, 2 and 1 pixels.
  constexpr std::uint16_t kBlocks[] = {0x001F, 0, 0, 0, 0xF800, 0, 0, 0, 0x07E0, 0, 0, 0};
  BaseImage blocks{.format = BlockFormat(BlockCode::kDxt1), .width = 4, .height = 4, .mipLevelCount = 3};
  ASSERT_TRUE(blocks.storage.Assign(as_bytes(std::span(kBlocks))));
  DrawGraphStretched({0, 0, 2, 2}, BuildGraphFromBaseImagesWithSettings({}, blocks, nullptr, false, false), false);
  EXPECT_EQ(test::ReadDrawTarget().At(1, 1), kRed);
}

// Direct3D 9 has no format for BC7 blocks, and they are not copied as they are into the texture that stands in for
// one: the image would have to be decoded first, which this library cannot do.
TEST(Direct3D9, RefusesAnImageOfBc7Blocks) {
  const test::RunningGraphics graphics(kApi);
  BaseImage blocks{.format = BlockFormat(BlockCode::kBc7), .width = 4, .height = 4};
  ASSERT_TRUE(blocks.storage.Assign(std::vector<std::byte>(16, std::byte{0x40})));
  EXPECT_EQ(BuildGraphFromBaseImagesWithSettings({}, blocks, nullptr, false, false), -1);
}

// Each later try picks the display's depth again, as the size does not rule it out.
TEST(Direct3D9, TriesADepthTheDisplayLacksAgainOnTheExInterface) {
  const auto exclusiveEx = [] {
    AllowEx();
    SetLogOutputEnabled(true);
    SetWindowedMode(false);
    SelectFullScreenResolutionMode(FullScreenResolution::kDesktop);
  };
  {
    const test::LogCapture log;
    // This machine's display cannot be set to 24 bits, so its record is told so.
    const auto shallowDesktop = [&] {
      exclusiveEx();
      const_cast<MonitorInfo*>(GetDisplayInUse())->desktop.colorBits = 24;
    };
    EXPECT_THROW(test::RunningGraphics(kApi, {320, 240}, shallowDesktop), std::runtime_error);
    const std::string text = log.Text();
    EXPECT_EQ(CountOccurrences(text, "非対応のバックバッファービット深度が指定されました\n"), 4) << text;
    EXPECT_EQ(CountOccurrences(text, "IDirect3D9Ex オブジェクトを取得します.... 成功\n"), 1) << text;
    EXPECT_EQ(CountOccurrences(text, "IDirect3D9 オブジェクト"), 0) << text;
  }
  const test::RunningGraphics graphics(kApi, {320, 240}, exclusiveEx);
  EXPECT_TRUE(CurrentRenderer()->device.IsEx());
}

// Without a managed pool, an image that fills its texture goes over through a work texture in one update.
TEST(Direct3D9, SendsAWholeTextureThroughAWorkTexture) {
  const test::RunningGraphics graphics(kApi, test::kDrawingScreen, AllowEx);
  const WorkSurfacePool& pool = CurrentRenderer()->workSurfaces;
  const std::size_t textures = pool.Count(false);
  const std::size_t surfaces = pool.Count(true);
  const int graph = Quarters();
  EXPECT_EQ(pool.Count(false), textures + 1);
  EXPECT_EQ(pool.Count(true), surfaces);
  const test::Picture picture = test::DrawnPicture(graph);
  EXPECT_EQ(picture.At(0, 0), kRed);
  EXPECT_EQ(picture.At(15, 0), kGreen);
  EXPECT_EQ(picture.At(0, 15), 0x0000FFu);
  EXPECT_EQ(picture.At(15, 15), 0xFFFFFFu);
}

TEST(Direct3D9, TurnsOddAndEvenSidesOntoWholePixels) {
  const test::RunningGraphics graphics(kApi);
  for (const auto& [size, corner] :
       {std::pair{Size{4, 6}, Point{18, 17}}, {{5, 7}, {18, 17}}, {{5, 6}, {18, 18}}, {{4, 7}, {19, 17}}}) {
    const int graph = CreateGraphFromBaseImageSimple(
        test::MakeImage(size, [](int x, int y) { return static_cast<std::uint32_t>(0xFF0000 | x << 12 | y << 4); }));
    ClearDrawTarget();
    DrawGraphAt(corner, graph, false);
    const test::Picture expected = test::ReadDrawTarget();
    ClearDrawTarget();
    DrawGraphRotatedF({20, 20}, 1, 0, graph, false);
    EXPECT_EQ(test::CountDifferentPixels(test::ReadDrawTarget(), expected), 0) << size.width << 'x' << size.height;
  }
}

// Software is the reference for where a graph turned by right angles lands: where both sides are odd the two agree
// exactly, and an even side may put it a pixel to one side. Either way every texel is shown once.
TEST(Direct3D9, TurnsGraphsByRightAnglesWithoutLosingTexels) {
  const auto draw = [](GraphicsApi api) {
    const test::RunningGraphics graphics(api);
    std::vector<test::Picture> pictures;
    for (const Size size : {Size{5, 7}, Size{3, 3}, Size{5, 6}, Size{4, 7}, Size{4, 6}}) {
      const int graph = CreateGraphFromBaseImageSimple(
          test::MakeImage(size, [](int x, int y) { return static_cast<std::uint32_t>(0xFF0000 | x << 12 | y << 4); }));
      for (int quarters = 1; quarters <= 4; ++quarters) {
        ClearDrawTarget();
        DrawGraphRotatedF({20, 20}, 1, quarters * std::numbers::pi / 2, graph, false);
        pictures.push_back(test::ReadDrawTarget());
      }
    }
    return pictures;
  };
  const auto shifted = [](const test::Picture& picture, Point by) {
    test::Picture moved{picture.size, std::vector<std::uint32_t>(picture.pixels.size())};
    for (int y = 0; y < picture.size.height; ++y) {
      for (int x = 0; x < picture.size.width; ++x) {
        const Point from{x - by.x, y - by.y};
        if (Rect::At({}, picture.size).Contains(from))
          moved.pixels[y * picture.size.width + x] = picture.At(from.x, from.y);
      }
    }
    return moved;
  };
  const std::vector<test::Picture> references = draw(GraphicsApi::kSoftware);
  const std::vector<test::Picture> pictures = draw(kApi);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(i);
    constexpr std::size_t kOddSizes = 2 * 4;
    if (i < kOddSizes) {
      EXPECT_EQ(pictures[i], references[i]);
      continue;
    }
    bool found = false;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) found |= shifted(references[i], {dx, dy}) == pictures[i];
    }
    EXPECT_TRUE(found);
  }
}

// What the device holds at a texel of a drawable texture, as 0xRRGGBB.
std::uint32_t TexelOfTarget(IDirect3DSurface9* surface, Point at) {
  const Device& device = CurrentRenderer()->device;
  D3DSURFACE_DESC desc{};
  surface->GetDesc(&desc);
  Surface copy;
  if (FAILED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                 nullptr)) ||
      FAILED(device->GetRenderTargetData(surface, copy.Get()))) {
    throw std::runtime_error("the texture cannot be read");
  }
  const SurfaceLock lock(copy.Get(), std::nullopt, D3DLOCK_READONLY);
  if (!lock) throw std::runtime_error("the copy cannot be locked");
  std::uint32_t texel = 0;
  std::memcpy(&texel, lock.Row(at.y) + std::ptrdiff_t{at.x} * 4, 4);
  return texel & 0xFFFFFF;
}

IDirect3DSurface9* FirstSurfaceOf(int graph) {
  return ObjectOf(LookupGraphRecord(graph)->image->pieces.front())->ForReading().SurfaceOf();
}

// Red sent or filled into a drawable graph of 100 x 100 in a texture of 128 x 128 keeps to the graph's part: nothing
// repeats its edge, and what lies past it stays black.
TEST(Direct3D9, KeepsToTheUsedPartOfADrawableTexture) {
  const test::RunningGraphics graphics(kApi);
  GetDrawState().device.powerOfTwoTexturesOnly = true;
  GetDrawState().device.conditionalNonPowerOfTwo = false;
  const BaseImage red = test::MakeImage({100, 100}, [](int, int) { return 0xFFFF0000; });
  const std::function<int(int)> ways[] = {
      [&](int graph) { return TransferBaseImageRectToGraph(graph, red, nullptr, {0, 0, 100, 100}, {0, 0}, false); },
      [](int graph) { return FillGraphColor(graph, {255, 0, 0, 255}); }};
  for (const auto& paint : ways) {
    const int graph = CreateBlankGraphWithSettings(ResetDrawableGraphCreateSettings(32, false), {100, 100});
    ASSERT_EQ(QueryGraphTextureSize(graph), (Size{128, 128}));
    ASSERT_EQ(paint(graph), 0);
    IDirect3DSurface9* const texture = FirstSurfaceOf(graph);
    EXPECT_EQ(TexelOfTarget(texture, {99, 99}), kRed);
    EXPECT_EQ(TexelOfTarget(texture, {100, 50}), 0u);
    EXPECT_EQ(TexelOfTarget(texture, {50, 100}), 0u);
    EXPECT_EQ(TexelOfTarget(texture, {127, 127}), 0u);
  }
}

// When no work surface can be had, a drawable graph of one texture takes its pixels through a work texture.
TEST(Direct3D9, SendsADrawableGraphThroughAWorkTextureWhenNoSurfaceIsFree) {
  const test::RunningGraphics graphics(kApi);
  const int graph = CreateBlankGraphWithSettings(ResetDrawableGraphCreateSettings(32, false), {16, 16});
  const TextureShape& shape = ObjectOf(LookupGraphRecord(graph)->image->pieces.front())->ForReading().Shape();
  std::vector<std::shared_ptr<const WorkSurface>> held;
  for (int i = 0; i < WorkSurfacePool::kMaxHeldOfOneShape; ++i) {
    held.push_back(CurrentRenderer()->workSurfaces.Acquire({shape.size, shape.format}));
    ASSERT_NE(held.back(), nullptr);
  }
  ASSERT_EQ(CurrentRenderer()->workSurfaces.Acquire({shape.size, shape.format}), nullptr);

  const BaseImage quarters = test::MakeQuarters(kRed, kGreen, 0x0000FF, 0xFFFFFF);
  EXPECT_EQ(TransferBaseImageRectToGraph(graph, quarters, nullptr, {0, 0, 16, 16}, {0, 0}, false), 0);
  held.clear();
  const test::Picture picture = test::DrawnPicture(graph);
  EXPECT_EQ(picture.At(0, 0), kRed);
  EXPECT_EQ(picture.At(15, 0), kGreen);
  EXPECT_EQ(picture.At(15, 15), 0xFFFFFFu);
}

TEST(Direct3D9, AMultisampledGraphIsResolvedWhenItIsRead) {
  const test::RunningGraphics graphics(kApi);
  GraphCreateSettings settings = ResetDrawableGraphCreateSettings(32, false);
  settings.drawableSettings.sampleCount = 5;  // no device has that many, so it must be lowered
  const int graph = CreateBlankGraphWithSettings(settings, {16, 16});
  SetDrawTargetScreen(graph);
  DrawTriangleShape({0, 0}, {16, 0}, {0, 13}, 0xFF000000 | kRed, true);
  SetDrawTargetScreen(kBackScreen);
  const test::Picture picture = test::DrawnPicture(graph);
  EXPECT_EQ(picture.At(2, 2), kRed);
  EXPECT_GT(std::ranges::count_if(picture.pixels, [](std::uint32_t rgb) { return rgb != 0 && rgb != kRed; }), 8);
}

TEST(Direct3D9, AnExplicitFormatGetsItsOwnPixelLayout) {
  const test::RunningGraphics graphics(kApi);
  constexpr int kA8B8G8R8 = 13;
  const int graph = BuildGraphFromBaseImagesWithSettings({{.platformFormat = kA8B8G8R8}},
                                                         test::MakeQuarters(0xC08040, 0, 0, 0), nullptr, false, false);
  EXPECT_EQ(test::DrawnPicture(graph).At(0, 0), 0xC08040u);
}

// A user pixel shader of a 2D draw may read the shadow maps in use, each in its own stage past the draw's textures.
TEST(Direct3D9, GivesA2DDrawTheShadowMapsInUse) {
  const test::RunningGraphics graphics(kApi);
  const ShadowMapRecord& map = test::MakeBufferAndShadowMap();
  test::DrawWithShadowMapInMiddleSlot(map);

  IDirect3DDevice9& device = *CurrentRenderer()->device.Get();
  std::array<IDirect3DBaseTexture9*, 3> textures{};
  for (DWORD stage = 0; stage < textures.size(); ++stage) device.GetTexture(8 + stage, &textures[stage]);
  EXPECT_EQ(textures[0], nullptr);
  EXPECT_NE(textures[1], nullptr);
  EXPECT_EQ(textures[1], TextureToSample(ObjectOfHandle(map.Handle())));
  EXPECT_EQ(textures[2], nullptr);
  for (IDirect3DBaseTexture9* const texture : textures) {
    if (texture) texture->Release();
  }
}

TEST(Direct3D9, AMaskedDrawKeepsItsAlpha) {
  const test::RunningGraphics graphics(kApi);
  const int graph = CreateDrawableScreenGraph({2, 1}, true);
  SetDrawTargetScreen(graph);
  SetupMaskScreen();
  SetBlendModeAndParam(BlendMode::kReplace, 128);
  FillRectangleShape({0, 0, 1, 1}, 0xFF000000 | kRed);
  EXPECT_EQ(test::ReadGraph(graph), (test::Pixels{0x80FF0000, 0}));
}

TEST(Direct3D9, GraphsAndTextComeBackAfterTheDeviceWasGone) {
  const test::RunningGraphics graphics(kApi);
  const int graph = Quarters();
  const int font = CreateFontByName("", {.size = 18});
  const auto draw = [&] {
    ClearDrawTarget();
    DrawTextWithFont({20, 20}, "Kest", {MakeScreenColorCode(0, 255, 0), font});
    return DrawGraphAt({}, graph, false);
  };
  draw();
  const test::Picture before = test::ReadDrawTarget();
  EXPECT_GT(std::ranges::count(before.pixels, kGreen), 100);

  GetGraphicsWindowScreen().LeaveFullScreen();
  EXPECT_EQ(draw(), -1);
  EXPECT_EQ(FlipScreen(), -1);
  EXPECT_EQ(GetDrawTargetPixelColor({}), std::nullopt);

  GetGraphicsWindowScreen().CheckDeviceLost();
  EXPECT_EQ(draw(), 0);
  EXPECT_EQ(test::ReadDrawTarget(), before);
}

// Each release of the device, on leaving the full screen or for a new one, lets the next device survey the displays.
TEST(Direct3D9, SurveysTheDisplaysAgainAfterEveryRelease) {
  const test::RunningGraphics graphics(kApi);
  WindowScreen& window = GetGraphicsWindowScreen();
  const std::function<void()> releases[] = {[&] { window.LeaveFullScreen(); }, [] { ResetDeviceKeepMode(); }};
  for (int row = 0; const auto& release : releases) {
    // Stands for a mode that the display changed to while the device had it.
    const_cast<MonitorInfo*>(GetDisplayInUse())->desktop.refreshRate = -1;
    const test::LogCapture log;
    release();
    window.CheckDeviceLost();
    ASSERT_NE(CurrentRenderer(), nullptr) << row;
    EXPECT_EQ(CountOccurrences(log.Text(), "ディスプレイ情報のセットアップ開始\n"), 1) << row;
    EXPECT_EQ(CountOccurrences(log.Text(), "ディスプレイ情報のセットアップ完了\n"), 1) << row;
    EXPECT_NE(GetDisplayInUse()->desktop.refreshRate, -1) << row;
    ++row;
  }
}

// A new device shows the background only where the screen is not scaled; the last clear of its start-up is the depth's.
TEST(Direct3D9, ANewDeviceClearsTheScreenToTheBackgroundOnlyInAWindow) {
  using enum FullScreenResolution;
  const struct {
    bool windowed;
    FullScreenResolution resolution;
    std::uint32_t color;
  } kCases[] = {{true, kBorderless, kRed}, {false, kBorderless, 0}, {false, kDesktop, 0}};
  for (int row = 0; const auto& [windowed, resolution, color] : kCases) {
    const test::RunningGraphics graphics(kApi, {320, 240}, [&] {
      SetWindowedMode(windowed);
      SelectFullScreenResolutionMode(resolution);
    });
    GetDrawState().background = {255, 0, 0, 0};
    ASSERT_EQ(ResetDeviceKeepMode(), 0) << row;
    EXPECT_EQ(test::ReadDrawTarget().At(0, 0), color) << row;
    ++row;
  }
}

// A reset that is refused leaves a device lost.
TEST(Direct3D9, ALostDeviceIsReplacedOnActivation) {
  const test::RunningGraphics graphics(kApi);
  const int graph = Quarters();
  const Device& device = CurrentRenderer()->device;
  D3DPRESENT_PARAMETERS parameters{};
  device.SwapChain().GetPresentParameters(&parameters);
  ASSERT_TRUE(FAILED(device->Reset(&parameters)));
  ASSERT_TRUE(device.IsLost());

  GetGraphicsWindowScreen().CheckDeviceLost();
  EXPECT_FALSE(CurrentRenderer()->device.IsLost());
  EXPECT_EQ(test::DrawnPicture(graph).At(12, 4), kGreen);
}

// In a window the screen is drawn into the back buffer until the first flip, which moves it into a surface of its own.
TEST(Direct3D9, MakesTheSubBackBufferAtTheFirstFlipWithWhatWasDrawn) {
  const test::RunningGraphics graphics(kApi);
  const int graph = Quarters();
  GetGraphicsWindowScreen().LeaveFullScreen();
  GetGraphicsWindowScreen().CheckDeviceLost();
  const Renderer& renderer = *CurrentRenderer();
  EXPECT_EQ(renderer.subBackBuffer.Get(), nullptr);
  EXPECT_EQ(renderer.Screen(), renderer.backBuffer.Get());

  EXPECT_EQ(DrawGraphAt({}, graph, false), 0);
  EXPECT_EQ(FlipScreen(), 0);
  ASSERT_NE(renderer.subBackBuffer.Get(), nullptr);
  EXPECT_EQ(renderer.Screen(), renderer.subBackBuffer.Get());
  const test::Picture screen = test::ReadDrawTarget();
  EXPECT_EQ(screen.At(0, 0), kRed);
  EXPECT_EQ(screen.At(15, 15), 0xFFFFFFu);
}

TEST(Direct3D9, KeepsWorkSurfacesWhileTheyAreInUse) {
  const test::RunningGraphics graphics(kApi);
  WorkSurfacePool pool(CurrentRenderer()->device);
  constexpr WorkShape kShape{{8, 8}, D3DFMT_A8R8G8B8};
  const int start = GetTickMilliseconds();
  const auto held = pool.Acquire(kShape);
  const WorkSurface* const idle = pool.Acquire(kShape).get();
  EXPECT_NE(idle, held.get());
  EXPECT_EQ(pool.Acquire(kShape).get(), idle);

  pool.ReleaseIdle(start + 1999);
  EXPECT_EQ(pool.Count(), 2u);
  pool.ReleaseIdle(GetTickMilliseconds() + 2000);
  EXPECT_EQ(pool.Count(), 1u);
  EXPECT_EQ(pool.Acquire({{8, 8}, D3DFMT_UNKNOWN}), nullptr);
}

// The first refusal lists what the pool holds by the slots that they keep, which a surface let go leaves free.
TEST(Direct3D9, NamesTheSlotsOfWhatThePoolHoldsWhenItIsRefused) {
  const test::RunningGraphics graphics(kApi);
  const test::LogCapture log;
  SetLogOutputEnabled(true);
  WorkSurfacePool pool(CurrentRenderer()->device);
  const auto first = pool.Acquire({{8, 8}, D3DFMT_A8R8G8B8});
  ASSERT_NE(pool.Acquire({{9, 9}, D3DFMT_A8R8G8B8}), nullptr);
  const auto third = pool.Acquire({{10, 10}, D3DFMT_A8R8G8B8});
  pool.ReleaseIdle(GetTickMilliseconds() + WorkSurfacePool::kIdleMilliseconds);
  ASSERT_EQ(pool.Count(), 2u);

  EXPECT_EQ(pool.Acquire({{8, 8}, D3DFMT_UNKNOWN}), nullptr);
  EXPECT_THAT(log.Text(), testing::HasSubstr("非管理テクスチャへのデータ転送用システムメモリ配置サーフェスの数：2"));
  EXPECT_THAT(log.Text(), testing::HasSubstr("No0. UseFlag:1 UseCount:1 SizeX:8 SizeY:8 Format:21"));
  EXPECT_THAT(log.Text(), testing::HasSubstr("No2. UseFlag:1 UseCount:1 SizeX:10 SizeY:10 Format:21"));
  EXPECT_THAT(log.Text(), testing::Not(testing::HasSubstr("No1.")));
}

// Idle time counts from when a surface was given back, however long it was held.
TEST(Direct3D9, CountsIdleTimeFromTheRelease) {
  const test::RunningGraphics graphics(kApi);
  WorkSurfacePool pool(CurrentRenderer()->device);
  const int start = GetTickMilliseconds();
  auto held = pool.Acquire({{8, 8}, D3DFMT_A8R8G8B8});
  pool.ReleaseIdle(start + 5000);
  held.reset();
  pool.ReleaseIdle(start + 6999);
  EXPECT_EQ(pool.Count(), 1u);
  pool.ReleaseIdle(start + 7000);
  EXPECT_EQ(pool.Count(), 0u);
}

TEST(Direct3D9, AFullPoolGivesUpOnlyASurfaceThatNobodyHolds) {
  const test::RunningGraphics graphics(kApi);
  WorkSurfacePool pool(CurrentRenderer()->device);
  const auto shape = [](int number) { return WorkShape{{1 + number % 64, 1 + number / 64}, D3DFMT_A8R8G8B8}; };
  std::vector<std::shared_ptr<const WorkSurface>> held;
  for (int i = 0; i < WorkSurfacePool::kMaxHeldOfOneShape; ++i) held.push_back(pool.Acquire(shape(0)));
  EXPECT_EQ(pool.Acquire(shape(0)), nullptr) << "one more of a shape than any caller holds at once";
  for (int number = 1; pool.Count() < WorkSurfacePool::kMaxSurfaces; ++number) {
    held.push_back(pool.Acquire(shape(number)));
    ASSERT_NE(held.back(), nullptr);
  }
  const WorkShape another = shape(5000);
  EXPECT_EQ(pool.Acquire(another), nullptr);

  // Of the two given back, the one wanted less often goes; the other is still the one that its shape gets.
  const WorkShape wantedTwice = held[20]->shape;
  held[20].reset();
  held[20] = pool.Acquire(wantedTwice);
  const std::weak_ptr<const WorkSurface> twice = std::exchange(held[20], nullptr);
  const std::weak_ptr<const WorkSurface> once = std::exchange(held[30], nullptr);
  EXPECT_NE(pool.Acquire(another), nullptr);
  EXPECT_EQ(pool.Count(), WorkSurfacePool::kMaxSurfaces);
  EXPECT_TRUE(once.expired());
  const auto again = pool.Acquire(wantedTwice);
  EXPECT_EQ(again, twice.lock());
}

// Of free surfaces wanted equally often, a full pool gives up the one in the highest slot, however late the others
// were made.
TEST(Direct3D9, AFullPoolGivesUpTheHighestOfEquals) {
  const test::RunningGraphics graphics(kApi);
  WorkSurfacePool pool(CurrentRenderer()->device);
  const auto shape = [](int number) { return WorkShape{{1 + number % 64, 1 + number / 64}, D3DFMT_A8R8G8B8}; };
  std::vector<std::shared_ptr<const WorkSurface>> held;
  for (int number = 0; pool.Count() < WorkSurfacePool::kMaxSurfaces; ++number) {
    held.push_back(pool.Acquire(shape(number)));
    ASSERT_NE(held.back(), nullptr);
  }
  held[5].reset();
  pool.ReleaseIdle(GetTickMilliseconds() + WorkSurfacePool::kIdleMilliseconds);
  held[5] = pool.Acquire(shape(5000));  // made last, in the slot left free
  ASSERT_EQ(held[5]->slot, 5);
  const std::weak_ptr<const WorkSurface> low = std::exchange(held[5], nullptr);
  const std::weak_ptr<const WorkSurface> high = std::exchange(held[30], nullptr);

  EXPECT_NE(pool.Acquire(shape(6000)), nullptr);
  EXPECT_TRUE(high.expired());
  EXPECT_FALSE(low.expired());
}

// A full pool of plain surfaces leaves room for the textures of the other pool, whose levels are dynamic.
TEST(Direct3D9, KeepsTexturesAndSurfacesInPoolsOfTheirOwn) {
  const test::RunningGraphics graphics(kApi);
  WorkSurfacePool pool(CurrentRenderer()->device);
  std::vector<std::shared_ptr<const WorkSurface>> held;
  for (int number = 0; pool.Count() < WorkSurfacePool::kMaxSurfaces; ++number) {
    held.push_back(pool.Acquire({{1 + number % 64, 1 + number / 64}, D3DFMT_A8R8G8B8}));
    ASSERT_NE(held.back(), nullptr);
  }
  EXPECT_EQ(pool.Acquire({{100, 100}, D3DFMT_A8R8G8B8}), nullptr);
  const auto texture = pool.Acquire({{8, 8}, D3DFMT_A8R8G8B8, 1});
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(pool.Count(), WorkSurfacePool::kMaxSurfaces + 1);

  ComPtr<IDirect3DTexture9> container;
  ASSERT_EQ(texture->levels[0]->GetContainer(IID_IDirect3DTexture9, &container), D3D_OK);
  D3DSURFACE_DESC desc{};
  container->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_DYNAMIC));
  EXPECT_EQ(desc.Pool, D3DPOOL_SYSTEMMEM);
}

// What D3DTA_TFACTOR reads is also in pixel register 5 (blue, green, red, alpha), and e is in vertex register 10.
TEST(Direct3D9, GivesTheShadersTheFactorColourAndTheBaseOfTheFog) {
  const test::RunningGraphics graphics(kApi);
  IDirect3DDevice9& device = *CurrentRenderer()->device.Get();
  const auto factor = [&] {
    FlushDrawBatch();
    Vector4F value;
    device.GetPixelShaderConstantF(5, &value.x, 1);
    return value;
  };
  const int graph = Quarters();
  DrawGraphAt({0, 0}, graph, false);
  EXPECT_EQ(factor(), (Vector4F{1, 1, 1, 1}));

  // Border 128 of range 255 leaves 512 - floor(128 x 512 / 255) = 255, below 256: alpha 255 - floor(255 x 255 / 256).
  ASSERT_EQ(SelectBlendGraph(test::MakeAlphaGraph(2, {0xFF000000, 0xFFFFFFFF}), 128, 255), 0);
  DrawGraphAt({0, 0}, graph, false);
  EXPECT_EQ(factor(), (Vector4F{1, 1, 1, 1.0f / 255}));
  SelectBlendGraph(-1, 0, 0);

  // Linear fog's share at no depth is end / (end - start) in one division (bits worked out in single precision):
  // through the reciprocal (1, 7) and (2, 5) come out a unit higher.
  struct Case {
    float start, end;
    std::uint32_t x, y;
  };
  for (const Case& c :
       {Case{10, 20, 0x40000000, 0xBDCCCCCD}, Case{1, 7, 0x3F955555, 0xBE2AAAAB}, Case{2, 5, 0x3FD55555, 0xBEAAAAAB}}) {
    CurrentRenderer()->scene.SetFog({.enabled = true, .start = c.start, .end = c.end});
    CurrentRenderer()->PrepareDraw(kBaseLayer);
    Vector4F fog;
    device.GetVertexShaderConstantF(10, &fog.x, 1);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(fog.x), c.x) << c.start << " " << c.end;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(fog.y), c.y) << c.start << " " << c.end;
    EXPECT_EQ(fog.z, 1);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(fog.w), 0x402DF855u);
  }
}

// The stages take a chosen alpha test over a wipe's own, and the free mode without its codes does not blend, so it
// writes the clear texels of a graph seen through a plain blend graph.
TEST(Direct3D9, FollowsTheRulesOfItsStagesForTheAlphaTest) {
  const test::RunningGraphics graphics(kApi);
  const int graph = Quarters();
  const int white = test::MakeAlphaGraph({16, 16}, [](int, int) { return 0xFFFFFFFFu; });
  ASSERT_EQ(SelectBlendGraph(white, 0, 1), 0);
  SetAlphaTestMode({.custom = true, .comparison = Comparison::kNever});
  DrawGraphAt({0, 0}, graph, false);
  EXPECT_EQ(test::ReadDrawTarget().At(4, 4), 0u);
  SetAlphaTestMode({});
  DrawGraphAt({0, 0}, graph, false);
  EXPECT_EQ(test::ReadDrawTarget().At(4, 4), kRed);

  ASSERT_EQ(SelectBlendGraphWithParams(white, {.kind = BlendGraphParams::Kind::kPlain}), 0);
  SetBlendModeAndParam(BlendMode::kCustom, 255);
  DrawGraphAt({20, 0}, test::MakeAlphaGraph(2, {0x00FF0000, 0xFF00FF00}), true);
  EXPECT_EQ(test::ReadDrawTarget().At(20, 0), kRed);
  EXPECT_EQ(test::ReadDrawTarget().At(21, 0), kGreen);
}

// A device with shaders gets every declaration right after them: 54 for models and 12 common ones.
TEST(Direct3D9, MakesTheVertexDeclarationsWithTheShaders) {
  const test::RunningGraphics graphics(kApi);
  EXPECT_EQ(CurrentRenderer()->declarations.CreatedCount(), 66);
}

TEST(WithoutShaders, MakesNoVertexDeclarations) {
  const test::RunningGraphics graphics(kApi);
  EXPECT_EQ(CurrentRenderer()->declarations.CreatedCount(), 0);
}

// The mode and the switch each set the shaders' last fog switch when they change, so the later change has the say;
// a 2D draw switches fog off.
TEST(Direct3D9, GivesTheShadersTheFogSwitchThatChangedLast) {
  const test::RunningGraphics graphics(kApi);
  Renderer& renderer = *CurrentRenderer();
  const auto sent = [&] {
    BOOL value = -1;
    renderer.device->GetVertexShaderConstantB(3, &value, 1);
    return value;
  };
  const auto lastSwitch = [&](const Fog& fog) {
    renderer.scene.SetFog(fog);
    renderer.PrepareDraw(kBaseLayer);
    return sent();
  };
  using enum FogMode;
  EXPECT_EQ(lastSwitch({.enabled = false, .mode = kNone}), FALSE);
  EXPECT_EQ(lastSwitch({.enabled = true, .mode = kNone}), TRUE);
  EXPECT_EQ(lastSwitch({.enabled = true, .mode = kLinear}), TRUE);
  EXPECT_EQ(lastSwitch({.enabled = true, .mode = kNone}), FALSE);
  EXPECT_EQ(lastSwitch({.enabled = false, .mode = kLinear}), FALSE);
  EXPECT_EQ(lastSwitch({.enabled = true, .mode = kLinear}), TRUE);
  test::DrawnPicture(Quarters());
  EXPECT_EQ(sent(), FALSE);
}

TEST(Direct3D9, WritesLightsInViewSpaceAndChoosesShadersByThem) {
  const test::RunningGraphics graphics(kApi);
  Renderer& renderer = *CurrentRenderer();
  SceneState& scene = renderer.scene;
  for (const int slot : {0, 1}) {
    scene.SetLight(
        slot,
        {.type = LightType::kDirectional, .ambient = {1, 0.5f, 0, 1}, .position = {1, 2, 3}, .direction = {0, 0, 1}});
    scene.SetLightEnable(slot, true);
  }
  scene.SetMaterial({.ambient = {0.5f, 0.5f, 0.5f, 1}}, {});
  scene.SetViewMatrix({{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {10, 0, 0, 1}}});
  renderer.PrepareDraw(kBaseLayer);

  std::array<Vector4F, 5> block;
  renderer.device->GetVertexShaderConstantF(21, &block[0].x, block.size());
  EXPECT_EQ(block[0], (Vector4F{11, 2, 3, 1}));
  EXPECT_EQ(block[4], (Vector4F{0.5f, 0.25f, 0, 1}));
  D3DLIGHT9 light{};
  renderer.device->GetLight(1, &light);
  EXPECT_EQ(light.Range, 2000);
  // Two directional lights are the 17th of the falling triples of light kinds 0-3; as classes (2, 2, 0) the 8th of
  // those of classes 0-2, and for six slots the 50th of the falling sextuples of kinds.
  EXPECT_EQ(scene.ShaderIndices().base, (ModelShaderNumbers{2 * 16, 2 * 7, 0, 2 * 49}));
  scene.SetFog({.enabled = true, .mode = FogMode::kLinear});
  EXPECT_EQ(scene.ShaderIndices().base, (ModelShaderNumbers{2 * (16 + 20 * 3), 2 * 7, 3, 2 * 49}));
}

// The back end, its renderer, the textures of the screen and of a graph, and work surfaces live in tracked memory,
// tagged with this back end's files, and go back when graphics end.
TEST(Direct3D9, KeepsItsObjectsInTrackedMemory) {
  const test::LogCapture log;
  const std::size_t blocks = GetTrackedAllocCount();
  {
    const test::RunningGraphics graphics(kApi, test::kDrawingScreen);
    ASSERT_GE(CreateDrawableScreenGraph({8, 8}, true), 0);
    test::RenderScene(test::DrawingScenes().front());
    WorkSurfacePool pool(CurrentRenderer()->device);
    const auto work = pool.Acquire({{8, 8}, D3DFMT_A8R8G8B8, 1});
    ASSERT_NE(work, nullptr);
    DumpTrackedAllocs();
  }
  for (const char* file :
       {"/d3d9/backend.cpp ", "d3d9/renderer.cpp ", "d3d9/texture.h ", "/work_surfaces.h ", "andle_objects.cpp "})
    EXPECT_THAT(log.Text(), testing::HasSubstr(file)) << file;
  EXPECT_EQ(GetTrackedAllocCount(), blocks);
}

TEST(Direct3D9, LeavesNoObjectBehind) {
  const test::LogCapture log;
  const DynamicLibrary keptLoaded(u"d3d9.dll");
  ComPtr<IDirect3DDevice9> device;
  {
    const test::RunningGraphics graphics(kApi, test::kDrawingScreen, [] { SetLogOutputEnabled(true); });
    test::MakeBufferAndShadowMap();
    const auto code = as_bytes(GetDrawState().backend->FindFilterShader("Mono"));
    EXPECT_GT(LoadPixelShaderFromMemory(code), 0);
    EXPECT_EQ(LoadPixelShaderFromMemory(code.first(code.size() - 4)), -1);
    EXPECT_EQ(ResetDeviceKeepMode(), 0);
    for (const test::Scene& scene : test::DrawingScenes()) test::RenderScene(scene);
    Renderer& renderer = *CurrentRenderer();
    // Made with the device.
    EXPECT_NE(renderer.maxBrightnessVolume.Get(), nullptr);
    EXPECT_NE(renderer.declarations.For(ModelVertex{true, Skinning::kEightBones, 8}), nullptr);
    FlipScreen();
    device = renderer.device.Get();
  }
  EXPECT_EQ(CurrentRenderer(), nullptr);
  EXPECT_EQ(device.Detach()->Release(), 0u);
  for (const char* line :
       {"プログラマブルシェーダーを使用します\n", "ＤＸＴ５テクスチャフォーマットはD3DFMT_DXT5 です\n",
        "ピクセルシェーダーバージョンコード：300\n", "バックバッファロック転送の時間:"}) {
    EXPECT_NE(log.Text().find(line), std::string::npos) << line << log.Text();
  }
}

}  // namespace
}  // namespace varur::d3d9
