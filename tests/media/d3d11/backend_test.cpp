#include "media/d3d11/backend.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>

#include "media/base/memory.h"
#include "media/d3d11/adapters.h"
#include "media/d3d11/copy_pass.h"
#include "media/d3d11/draw_targets.h"
#include "media/d3d11/handle_objects.h"
#include "media/d3d11/multisample.h"
#include "media/d3d11/scene_textures.h"
#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/graph_pixels.h"
#include "media/graphics/graph_transfer.h"
#include "media/graphics/screen.h"
#include "media/graphics/system.h"
#include "support/device_suite/device_suite.h"
#include "support/drawing/scenes.h"
#include "support/log_capture/log_capture.h"

namespace test {
INSTANTIATE_TEST_SUITE_P(On, DeviceSuite, testing::Values(varur::GraphicsApi::kDirect3D11), NameOfApi);
}

namespace varur::d3d11 {
namespace {

TEST(Direct3D11, LeavesNoObjectBehind) {
  const test::LogCapture log;
  ComPtr<ID3D11Device> device;
  {
    const test::RunningGraphics graphics(GraphicsApi::kDirect3D11, test::kDrawingScreen,
                                         [] { SetLogOutputEnabled(true); });
    for (const test::Scene& scene : test::DrawingScenes()) test::RenderScene(scene);
    const TextureObject& map = *ObjectOf(test::MakeBufferAndShadowMap());
    EXPECT_EQ(map.texture.Shape().format, DXGI_FORMAT_R32_FLOAT);
    EXPECT_EQ(map.depth.View(), nullptr);  // a shadow map's depth is only drawn into
    EXPECT_GT(LoadPixelShaderFromMemory(as_bytes(StandardPixelShader({}, {}, false, false).code)), 0);
    EXPECT_EQ(LoadPixelShaderFromMemory(std::array<std::byte, 64>{}), -1);
    EXPECT_EQ(ResetDeviceKeepMode(), 0);
    // Made with the device.
    EXPECT_NE(CurrentRenderer()->maxBrightnessVolume.Get(), nullptr);
    CreateDrawableScreenGraph({8, 8}, true);
    FlipScreen();
    EXPECT_GT(CountedPtr<ID3D11Texture2D>::LiveCount(), 0);
    // Holds the libraries' code in place, and then tells by its count whether anything else still holds the device.
    for (const wchar_t* name : {L"d3d11.dll", L"dxgi.dll"}) LoadLibraryW(name);
    device = CurrentRenderer()->device.Get();
  }
  EXPECT_EQ(CurrentRenderer(), nullptr);
  EXPECT_EQ(device.Detach()->Release(), 0u);
  const std::string text = log.Text();
  EXPECT_NE(text.find("を出力\nDirect3D11 のオブジェクト合計数 : 0\n", text.rfind("dxgi.dll の解放")), text.npos)
      << text;
  EXPECT_NE(text.find("描画用 ABGR 整数 16 ビット型カラーフォーマットは DXGI_FORMAT_R16G16B16A16_UNORM です\n"),
            text.npos);
  EXPECT_NE(text.find("標準描画用の頂点バッファの作成.... 成功\nシェーダーコード関係の初期化.... 成功\n"
                      "各種シェーダー用定数バッファの作成.... 成功\n各種 ID3D11InputLayout の作成.... 成功\n"
                      "画像の単純転送処理の初期化... 成功\n深度バッファを作成します.... 成功\n"),
            text.npos);
}

// The back end, its renderer with its shaders and state objects, and the textures of the screen and of a graph live in
// tracked memory, tagged with this back end's files, and go back when graphics end.
TEST(Direct3D11, KeepsItsObjectsInTrackedMemory) {
  const test::LogCapture log;
  const std::size_t blocks = GetTrackedAllocCount();
  {
    const test::RunningGraphics graphics(GraphicsApi::kDirect3D11, test::kDrawingScreen);
    ASSERT_GE(CreateDrawableScreenGraph({8, 8}, true), 0);
    test::RenderScene(test::DrawingScenes().front());
    DumpTrackedAllocs();
  }
  for (const char* file : {"d3d11/backend.cpp ", "3d11/renderer.cpp ", "/shader_store.h ", "/state_cache.h ",
                           "d3d11/texture.h ", "andle_objects.cpp "})
    EXPECT_THAT(log.Text(), testing::HasSubstr(file)) << file;
  EXPECT_EQ(GetTrackedAllocCount(), blocks);
}

TEST(Direct3D11, RefusesConstantBuffersOfPartRegisters) {
  const test::LogCapture log;
  const test::RunningGraphics graphics(GraphicsApi::kDirect3D11, test::kDrawingScreen,
                                       [] { SetLogOutputEnabled(true); });
  const Device& device = CurrentRenderer()->device;
  EXPECT_FALSE(CreateConstantBuffer(device, 24));
  EXPECT_NE(log.Text().find("定数バッファのサイズは１６の倍数である必要があります\n"), std::string::npos);
  EXPECT_TRUE(CreateConstantBuffer(device, 32));
}

// Before anything is drawn: a vertex shader for each of the seven standard vertex types and two for the copy pass; 140
// 2D pixel shaders (5 sources, 7 colour rules, any comparison or not, opaque texture or not), those of the mask, the
// copy and the fill; seven standard layouts and two for the copy pass. Making the layouts again replaces them.
TEST(Direct3D11, MakesTheStandardShadersAndLayoutsWithTheDevice) {
  const test::RunningGraphics graphics(GraphicsApi::kDirect3D11);
  EXPECT_EQ(CountedPtr<ID3D11VertexShader>::LiveCount(), 9);
  EXPECT_EQ(CountedPtr<ID3D11PixelShader>::LiveCount(), 143);
  EXPECT_EQ(CountedPtr<ID3D11InputLayout>::LiveCount(), 9);
  ASSERT_TRUE(CurrentRenderer()->shaders.CreateStandardLayouts());
  EXPECT_EQ(CountedPtr<ID3D11InputLayout>::LiveCount(), 9);
}

// Settings whose state object the device refuses (no address mode is numbered 0) are told each time they are set
// anew and leave the device as it was; the next time they are set the device is asked again.
TEST(Direct3D11, AsksAgainForAStateObjectThatItsDeviceRefused) {
  const test::RunningGraphics graphics(GraphicsApi::kDirect3D11);
  Renderer& renderer = *CurrentRenderer();
  const SamplerSettings taken{.filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR};
  const SamplerSettings refused{.u = TextureAddress{0}};
  const auto bound = [&] {
    ComPtr<ID3D11SamplerState> sampler;
    renderer.device.Context().PSGetSamplers(3, 1, &sampler);
    return sampler;
  };
  renderer.state.SetSampler(3, taken);
  const ComPtr<ID3D11SamplerState> first = bound();
  ASSERT_NE(first, nullptr);
  const test::LogCapture log;
  for (int turn = 0; turn < 2; ++turn) {
    renderer.state.SetSampler(3, refused);
    EXPECT_EQ(bound(), first) << turn;
    renderer.state.SetSampler(3, taken);
  }
  EXPECT_EQ(log.Text(),
            "ID3D11SamplerState の作成に失敗しました　箇所２\nID3D11SamplerState の作成に失敗しました　箇所２\n");
}

TEST(Direct3D11, TakesEveryStandardShaderAndLayout) {
  const test::RunningGraphics graphics(GraphicsApi::kDirect3D11);
  ShaderStore& shaders = CurrentRenderer()->shaders;
  for (int number = 0; const UINT stride : {20, 28, 40, 16, 24, 48, 88, 24, 72, 64, 84, 104, 88, 108, 128}) {
    const VertexType type{number++};
    EXPECT_EQ(DescribeVertex(type).stride, stride);
    if (number > kStandardVertexTypeCount) continue;
    EXPECT_TRUE(shaders.Vertex(StandardVertexShader(type)) && shaders.Layout(type, StandardVertexShader(type)))
        << number;
  }
  for (std::uint8_t source = 0; source < kPixelSourceCount; ++source) {
    for (std::uint8_t rule = 0; rule < kColorRuleCount; ++rule) {
      for (const bool any : {false, true}) {
        for (const bool opaque : {false, true}) {
          EXPECT_TRUE(shaders.Pixel(StandardPixelShader(PixelSource{source}, ColorRule{rule}, any, opaque)));
        }
      }
    }
  }
}

TEST(Direct3D11, CopiesAlongTheCallersVertices) {
  const test::RunningGraphics graphics(GraphicsApi::kDirect3D11);
  Renderer& renderer = *CurrentRenderer();
  const int graph = CreateGraphFromBaseImageSimple(test::MakeQuarters(0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF));
  const auto corner = [](float x, float y) { return CopyVertex{{x * 32, y * 32}, {PointF{y, x}}}; };
  CopyRectThroughShader(renderer, {.source = ObjectOf(*LookupGraphRecord(graph)->parts.front().piece)->texture,
                                   .target = renderer.screen.AsTarget(),
                                   .vertices = {{corner(0, 0), corner(1, 0), corner(0, 1), corner(1, 1)}}});
  EXPECT_EQ(test::ReadDrawTarget().At(24, 8), 0x0000FFu);
}

// The pass binds state objects of its own, which the next draw must replace by its own again.
// Each face of a cube and each level is a picture of its own colour; a copy takes the one that it names, also where the
// copy pass, which reads only the first level of a flat texture, needs the texels moved first.
TEST(Direct3D11, CopiesFromTheFaceAndLevelThatItNames) {
  const test::RunningGraphics graphics(GraphicsApi::kDirect3D11);
  constexpr std::uint32_t kFaces[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080, 0x00FFFF};
  BaseImage cube{.format = kFormatXRGB32, .width = 4, .height = 4, .pitch = 16, .mipLevelCount = 2, .cubeFaceCount = 6};
  ASSERT_TRUE(AllocPixels(cube));
  const auto colorOf = [&](int face, int level) { return kFaces[level == 0 ? face : 5 - face]; };
  for (int face = 0; face < 6; ++face) {
    for (int level = 0; level < 2; ++level) {
      const std::span<const std::byte> bytes = GetBaseImageLevel(cube, face, level).bytes;
      std::fill_n(reinterpret_cast<std::uint32_t*>(const_cast<std::byte*>(bytes.data())), bytes.size() / 4,
                  colorOf(face, level));
    }
  }
  const int graph = BuildGraphFromBaseImagesWithSettings({{.cubeMap = true}}, cube, nullptr, false, false);
  const int target = CreateDrawableScreenGraph({8, 8}, false);
  const GraphSurface sources[] = {{graph, 2, 0}, {graph, 4, 1}, {graph, 0, 1}};
  for (int x = 0; const GraphSurface& source : sources) {
    ASSERT_EQ(CopyGraphRectToGraph(source, {0, 0, 2, 2}, {x, 0}, target), 0) << x;
    x += 2;
  }
  SetDrawTargetScreen(target);
  for (int x = 0; const GraphSurface& source : sources) {
    const std::uint32_t rgb = colorOf(source.surface, source.mipLevel);
    EXPECT_EQ(GetDrawTargetPixelColor({x + 1, 1}), MakeScreenColorCode(rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF)) << x;
    x += 2;
  }
}

TEST(Direct3D11, DrawsAfterACopyAsBeforeIt) {
  const test::RunningGraphics graphics(GraphicsApi::kDirect3D11);
  Renderer& renderer = *CurrentRenderer();
  const int graph = CreateGraphFromBaseImageSimple(test::MakeQuarters(0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF));
  SetDrawInterpolationMode(Interpolation::kBilinear);
  SetBlendModeAndParam(BlendMode::kAlpha, 128);
  const auto draw = [&](int left) {
    DrawGraphStretched({left, 0, left + 32, 32}, graph, false);
    FlushDrawBatch();
  };
  draw(0);
  CopyRectThroughShader(renderer, {.source = ObjectOf(*LookupGraphRecord(graph)->parts.front().piece)->texture,
                                   .target = renderer.screen.AsTarget(),
                                   .to = {64, 0, 96, 32}});
  draw(32);

  const test::Picture picture = test::ReadDrawTarget();
  EXPECT_EQ(picture.At(79, 4), 0xFF0000u);  // neither blended nor smoothed
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) ASSERT_EQ(picture.At(x + 32, y), picture.At(x, y)) << x << ", " << y;
  }
  EXPECT_EQ(picture.At(4, 4), 0x800000u);
  EXPECT_NE(picture.At(15, 4), picture.At(4, 4));
}

std::array<ID3D11ShaderResourceView*, kSamplerCount> BoundPixelShaderViews() {
  std::array<ID3D11ShaderResourceView*, kSamplerCount> views{};
  CurrentRenderer()->Context().PSGetShaderResources(0, kSamplerCount, views.data());
  for (ID3D11ShaderResourceView* const view : views) {
    if (view) view->Release();  // the slots still hold them
  }
  return views;
}

int DrawWithBlendGraph(BlendGraphParams params) {
  const int graph = CreateGraphFromBaseImageSimple(test::MakeQuarters(0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF));
  const int blend = CreateGraphFromBaseImageSimple(test::MakeQuarters(0x000000, 0x404040, 0x808080, 0xFFFFFF));
  EXPECT_EQ(SelectBlendGraphWithParams(blend, params), 0);
  DrawGraphAt({0, 0}, graph, false);
  FlushDrawBatch();
  SelectBlendGraph(-1, 0, 0);
  return graph;
}

// A pass leaves its own states, target and textures bound; the next draw binds again all that it reads, here its blend
// graph in slot 1 and the wipe's factor colour, which a fill pass replaced.
TEST(Direct3D11, DrawsThroughABlendGraphAfterAPassAsBeforeIt) {
  const test::RunningGraphics graphics(GraphicsApi::kDirect3D11);
  Renderer& renderer = *CurrentRenderer();
  const int graph = CreateGraphFromBaseImageSimple(test::MakeQuarters(0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF));
  const int blend = CreateGraphFromBaseImageSimple(test::MakeQuarters(0x000000, 0x404040, 0x808080, 0xFFFFFF));
  ASSERT_EQ(
      SelectBlendGraphWithParams(blend, {.kind = BlendGraphParams::Kind::kWipe, .border = 128, .borderRange = 64}), 0);
  const auto draw = [&](int left) {
    DrawGraphAt({left, 0}, graph, false);
    FlushDrawBatch();
  };
  draw(0);
  FillTarget(renderer, renderer.screen.AsTarget(), {255, 0, 255, 255}, Rect{64, 0, 96, 32});
  EXPECT_EQ(BoundPixelShaderViews()[1], nullptr);
  draw(32);
  SelectBlendGraph(-1, 0, 0);

  const test::Picture picture = test::ReadDrawTarget();
  EXPECT_EQ(picture.At(70, 4), 0xFF00FFu);
  int drawn = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      ASSERT_EQ(picture.At(x + 32, y), picture.At(x, y)) << x << ", " << y;
      drawn += picture.At(x, y) != 0 ? 1 : 0;
    }
  }
  EXPECT_GT(drawn, 0);
  EXPECT_LT(drawn, 32 * 32);
}

// A user pixel shader of a 2D draw may read the shadow maps in use, each in its own slot past the draw's textures;
// the slots between them that get nothing are emptied, also of a blend graph that an earlier draw had.
TEST(Direct3D11, GivesA2DDrawTheShadowMapsInUse) {
  const test::RunningGraphics graphics(GraphicsApi::kDirect3D11);
  const ShadowMapRecord& map = test::MakeBufferAndShadowMap();
  DrawWithBlendGraph({.kind = BlendGraphParams::Kind::kPlain});
  EXPECT_NE(BoundPixelShaderViews()[1], nullptr);
  test::DrawWithShadowMapInMiddleSlot(map);

  const auto views = BoundPixelShaderViews();
  EXPECT_NE(views[0], nullptr);
  for (int slot = 1; slot <= kFirstShadowMapSlot; ++slot) EXPECT_EQ(views[slot], nullptr) << slot;
  EXPECT_EQ(views[kFirstShadowMapSlot + 1], ObjectOf(map)->texture.View());
}

// The factor colour of the pixel constants carries a ratio as (1, 1, 1, ratio / 255); a plain blend graph sets none.
TEST(Direct3D11, GivesTheBlendGraphRatioAsTheFactorColour) {
  const test::RunningGraphics graphics(GraphicsApi::kDirect3D11);
  const auto factor = [] { return CurrentRenderer()->constants.pixelBase.Get().factor; };
  DrawWithBlendGraph({.kind = BlendGraphParams::Kind::kRatio, .ratio = 255});
  EXPECT_EQ(factor(), (ColorF{1, 1, 1, 1}));
  DrawWithBlendGraph({.kind = BlendGraphParams::Kind::kRatio, .ratio = 51});
  EXPECT_EQ(factor(), (ColorF{1, 1, 1, 51 / 255.0f}));
  DrawWithBlendGraph({.kind = BlendGraphParams::Kind::kPlain});
  EXPECT_EQ(factor(), (ColorF{1, 1, 1, 51 / 255.0f}));
  // That the texture's alpha is ignored is told by the choice of the shader, and the draw flags stay 0.
  EXPECT_EQ(CurrentRenderer()->constants.pixelBase.Get().drawFlag, 0);
  // Nor do 2D draws have specular highlights.
  EXPECT_EQ(CurrentRenderer()->constants.transform.Get().vertexFlags, (Vector4F{1, 1, 0, 0}));
  // A wipe with a soft edge of 200 levels at border 0: the edge moves 512 levels, of which none is passed yet.
  DrawWithBlendGraph({.kind = BlendGraphParams::Kind::kWipe, .border = 0, .borderRange = 200});
  EXPECT_EQ(factor(), (ColorF{0, 0, 1, 1}));
}

// Without CreateDXGIFactory2 the factory comes from CreateDXGIFactory1, and the swap chain must not take the newer
// path even though such a factory may answer for the newer interface.
TEST(Direct3D11, TakesTheNewerSwapChainOnlyFromTheNewestFactory) {
  const DynamicLibrary dxgi(u"dxgi.dll");
  const auto find = [&](const char* name) { return dxgi.Find<void>(name); };
  for (const bool withVersion2 : {false, true}) {
    const test::LogCapture log;
    Device device;
    ASSERT_TRUE(device.CreateFactory([&](const char* name) {
      return withVersion2 || std::string_view(name) != "CreateDXGIFactory2" ? find(name) : nullptr;
    }));
    EXPECT_EQ(device.Factory2() != nullptr, withVersion2);
    if (!withVersion2) {
      EXPECT_NE(log.Text().find("API CreateDXGIFactory2 のアドレスを取得します.... 失敗\n"
                                "API CreateDXGIFactory1 のアドレスを取得します.... 成功\n"
                                "IDXGIFactory1 を作成します.... 成功\n"),
                std::string::npos)
          << log.Text();
    }
  }
}

// Quality levels by format and sample count, where a device has any.
QualityLevels LevelsFrom(std::map<std::pair<DXGI_FORMAT, UINT>, UINT> table) {
  return [table = std::move(table)](DXGI_FORMAT format, UINT count) {
    const auto found = table.find({format, count});
    return found == table.end() ? 0u : found->second;
  };
}

// Eight samples of a format that has only four (at three levels) come down to four, where a depth buffer has five
// levels, so the quality may be at most 2; strictly they are refused. The depth buffer may lower the count further.
TEST(Direct3D11, LowersTheSampleCountToWhatTheFormatAndDepthHave) {
  constexpr DXGI_FORMAT kColor = DXGI_FORMAT_R8G8B8A8_UNORM, kDepth = DXGI_FORMAT_D16_UNORM;
  const QualityLevels fourOnly = LevelsFrom({{{kColor, 4}, 3}, {{kDepth, 4}, 5}, {{kDepth, 8}, 5}});
  const struct {
    QualityLevels levels;
    UINT count, quality;
    bool strict;
    bool result;
    UINT countAfter, qualityAfter;
  } cases[] = {
      {fourOnly, 8, 7, false, true, 4, 2},
      {fourOnly, 8, 1, false, true, 4, 1},
      {fourOnly, 8, 7, true, false, 8, 0},
      {fourOnly, 4, ~0u, true, true, 4, 2},
      {fourOnly, 1, 5, true, true, 1, 0},
      {LevelsFrom({}), 8, 3, false, true, 1, 0},
      {LevelsFrom({{{kColor, 8}, 4}, {{kDepth, 2}, 1}}), 8, 3, false, true, 2, 0},
      {LevelsFrom({{{kColor, 8}, 4}, {{kDepth, 2}, 1}}), 8, 3, true, false, 8, 0},
  };
  for (const auto& [levels, count, quality, strict, result, countAfter, qualityAfter] : cases) {
    UINT adjustedCount = count, adjustedQuality = quality;
    EXPECT_EQ(AdjustMultisample(levels, kColor, adjustedCount, adjustedQuality, strict), result) << count;
    EXPECT_EQ(adjustedCount, countAfter) << count << " " << quality << " " << strict;
    EXPECT_EQ(adjustedQuality, qualityAfter) << count << " " << quality << " " << strict;
  }
}

// The device's own answers: eight samples become the most that the screen's format and then a 16-bit depth buffer
// have, at their fewest levels; the screen itself has one sample.
TEST(Direct3D11, AsksTheDeviceForItsSampleCounts) {
  const test::RunningGraphics graphics(GraphicsApi::kDirect3D11);
  ID3D11Device& device = *CurrentRenderer()->device.Get();
  const auto levels = [&](DXGI_FORMAT format, UINT count) {
    UINT answer = 0;
    return device.CheckMultisampleQualityLevels(format, count, &answer) == S_OK ? answer : 0;
  };
  UINT count = 8;
  while (count > 1 && levels(kScreenFormat, count) == 0) --count;
  const UINT colorLevels = levels(kScreenFormat, count);
  while (count > 1 && levels(DXGI_FORMAT_D16_UNORM, count) == 0) --count;
  const UINT expectedQuality = count == 1 ? 0 : std::min(colorLevels, levels(DXGI_FORMAT_D16_UNORM, count)) - 1;

  UINT adjustedCount = 8, adjustedQuality = ~0u;
  EXPECT_TRUE(AdjustMultisample(device, kScreenFormat, adjustedCount, adjustedQuality, false));
  EXPECT_EQ(adjustedCount, count);
  EXPECT_EQ(adjustedQuality, expectedQuality);
  EXPECT_EQ(GetDrawState().device.screenSampleCount, 1);
  EXPECT_EQ(GetDrawState().device.screenSampleQuality, 0);
}

TEST(Direct3D11, WritesLightsInViewSpace) {
  Constants constants;
  SceneConstants scene(constants);
  scene.SetLight(1,
                 {.type = LightType::kSpot, .ambient = {1, 0.5f, 0, 1}, .position = {1, 2, 3}, .direction = {0, 0, 1}});
  scene.SetMaterial({.ambient = {0.5f, 0.5f, 0.5f, 1}, .power = 0}, {});
  scene.SetViewMatrix({{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {10, 0, 0, 1}}});
  const LightConstants& light = constants.common.Get().lights[1];
  EXPECT_EQ(light.position, (VectorF{11, 2, 3}));
  EXPECT_EQ(light.direction, (VectorF{0, 0, 1}));
  EXPECT_EQ(light.spotFactor, 100000);
  EXPECT_EQ(light.ambient.green, 0.5f);
  scene.SetLightEnable(1, true);
  EXPECT_EQ(light.ambient.green, 0.25f);
  EXPECT_GT(constants.common.Get().materialPower, 0);

  // Switched off, a light keeps the product it had; only its own settings give it back its colour.
  scene.SetLightEnable(1, false);
  scene.SetMaterial({.ambient = {1, 1, 1, 1}}, {});
  scene.SetViewMatrix(MatrixF::Identity());
  EXPECT_EQ(light.ambient.green, 0.25f);
  EXPECT_EQ(light.position, (VectorF{1, 2, 3}));
  scene.SetLight(1, {.type = LightType::kSpot, .ambient = {1, 0.75f, 0, 1}});
  EXPECT_EQ(light.ambient.green, 0.75f);
}

// Linear fog's share at no depth is end / (end - start) in one division; through the reciprocal (1, 7) and (2, 5)
// come out a unit higher. Bits worked out in single precision beside the code.
TEST(Direct3D11, WritesTheFogsShareAtNoDepthInOneDivision) {
  struct Case {
    float start, end;
    std::uint32_t x, y;
  };
  for (const Case& c : {Case{1, 7, 0x3F955555, 0xBE2AAAAB}, Case{2, 5, 0x3FD55555, 0xBEAAAAAB},
                        Case{0, 1, 0x3F800000, 0xBF800000}, Case{10, 100, 0x3F8E38E4, 0xBC360B61}}) {
    Constants constants;
    SceneConstants(constants).SetFog({.enabled = true, .color = 0xFF8000, .start = c.start, .end = c.end});
    const Vector4F& fog = constants.common.Get().fog;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(fog.x), c.x) << c.start << " " << c.end;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(fog.y), c.y) << c.start << " " << c.end;
    EXPECT_EQ(fog.z, 1);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(fog.w), 0x402DF854u);
    EXPECT_EQ(constants.common.Get().fogColor, (ColorF{1, 128 / 255.0f, 0, 1}));
  }
}

// Making a drawable graph's textures once more keeps its texture but gives it a new depth buffer, and both start out
// cleared.
TEST(Direct3D11, RenewsADrawableGraphsDepthWhenItsTexturesAreMadeAgain) {
  const test::RunningGraphics graphics(GraphicsApi::kDirect3D11);
  GraphCreateSettings settings = ResetDrawableGraphCreateSettings(32, false);
  settings.drawableSettings.depthBuffer = true;
  settings.drawableSettings.depthBufferBits = 32;
  const int graph = CreateBlankGraphWithSettings(settings, {8, 8});
  ASSERT_EQ(FillGraphColor(graph, {255, 0, 0, 255}), 0);
  SetDrawTargetScreen(graph);
  ASSERT_EQ(test::ReadDrawTarget().At(4, 4), 0xFF0000u);
  SetDrawTargetScreen(kBackScreen);
  GraphOriginalImage& image = *LookupGraphRecord(graph)->image;
  const TextureObject& object = *ObjectOf(image.pieces.front());
  ID3D11Texture2D* const texture = object.texture.Get();
  const int depthViews = CountedPtr<ID3D11DepthStencilView>::LiveCount();

  ASSERT_EQ(GetDrawState().backend->CreateTextures(image), 0);
  EXPECT_EQ(ObjectOf(image.pieces.front()), &object);
  EXPECT_EQ(object.texture.Get(), texture);
  EXPECT_NE(object.depth.AsTarget().view, nullptr);
  EXPECT_NE(object.depth.View(), nullptr);
  EXPECT_EQ(CountedPtr<ID3D11DepthStencilView>::LiveCount(), depthViews);
  SetDrawTargetScreen(graph);
  EXPECT_EQ(test::ReadDrawTarget().At(4, 4), 0u);
}

// Past an image's edge inside its texture the row is repeated for every pixel size, the column only for 2 and 4 bytes.
TEST(Direct3D11, RepeatsTheEdgeColumnOnlyForPixelsOfTwoAndFourBytes) {
  const test::RunningGraphics graphics(GraphicsApi::kDirect3D11);
  const struct {
    int channels, bits;
    bool repeats;
  } cases[] = {{1, 8, false}, {4, 16, false}, {4, 32, false}, {1, 16, true}, {1, 32, true}, {4, 8, true}};
  for (const auto& [channels, bits, repeats] : cases) {
    GraphCreateSettings settings;
    settings.channelCount = channels;
    settings.channelBits = bits;
    settings.floatChannels = bits == 32;
    const int graph = CreateBlankGraphWithSettings(settings, {8, 8});
    ASSERT_GT(graph, 0) << channels << " x " << bits;
    const TextureObject& object = *ObjectOf(LookupGraphRecord(graph)->image->pieces.front());
    EXPECT_EQ(object.PixelFormat()->bytesPerPixel, channels * bits / 8);
    EXPECT_EQ(object.RepeatsEdgeColumn(), repeats) << channels << " x " << bits;
  }
}

// Blocks go into a texture of blocks only whole. A part is refused with a line in the log, leaves the texture as it was
// and is no failure of the transfer.
TEST(Direct3D11, RefusesBlocksForAPartOfATextureAndGoesOn) {
  const test::RunningGraphics graphics(GraphicsApi::kDirect3D11);
  constexpr std::uint16_t kBlocks[] = {0xF800, 0, 0, 0, 0x001F, 0, 0, 0};  // a red block and a blue one
  BaseImage blocks{.format = BlockFormat(BlockCode::kDxt1), .width = 8, .height = 4};
  ASSERT_TRUE(blocks.storage.Assign(as_bytes(std::span(kBlocks))));
  const int graph = BuildGraphFromBaseImagesWithSettings({}, blocks, nullptr, false, false);
  ASSERT_GT(graph, 0);
  ASSERT_EQ(CurrentRenderer()->formats.For(LookupGraphRecord(graph)->image->format), DXGI_FORMAT_BC1_UNORM);

  const test::LogCapture log;
  SetLogOutputEnabled(true);
  EXPECT_EQ(TransferBaseImageRectToGraph(graph, blocks, nullptr, {4, 0, 8, 4}, {0, 0}, false), 0);
  EXPECT_NE(log.Text().find("DXTフォーマットのテクスチャに標準形式のイメージを転送することはできません\n"),
            std::string::npos)
      << log.Text();
  DrawGraphAt({0, 0}, graph, false);
  const test::Picture picture = test::ReadDrawTarget();
  EXPECT_EQ(picture.At(2, 2), 0xFF0000u);
  EXPECT_EQ(picture.At(6, 2), 0x0000FFu);
}

// A 640 x 480 screen shown at 1.5 times its size in a client area 900 wide: 60 of the picture's 960 columns are cut,
// which are 60 x 640 / 960 = 40 of the screen's; 901 wide cuts 59 x 640 / 960, 39 of them in whole pixels.
TEST(Direct3D11, CutsThePictureAtTheBackBuffersEdgeInProportion) {
  const struct {
    Size backBuffer;
    Rect screen, picture;
  } cases[] = {
      {{900, 720}, {0, 0, 600, 480}, {0, 0, 900, 720}},
      {{901, 700}, {0, 0, 601, 467}, {0, 0, 901, 700}},
      {{960, 720}, {0, 0, 640, 480}, {0, 0, 960, 720}},
      {{2000, 2000}, {0, 0, 640, 480}, {0, 0, 960, 720}},
  };
  for (const auto& [backBuffer, screen, picture] : cases) {
    Rect from{0, 0, 640, 480}, to{0, 0, 960, 720};
    CutPictureToBackBuffer(from, to, backBuffer);
    EXPECT_EQ(from, screen) << backBuffer.width << " x " << backBuffer.height;
    EXPECT_EQ(to, picture) << backBuffer.width << " x " << backBuffer.height;
  }
}

TEST(Direct3D11, TellsAGoneDeviceFromOtherFailures) {
  EXPECT_FALSE(IsDeviceGone(S_OK, S_OK));
  EXPECT_FALSE(IsDeviceGone(DXGI_STATUS_OCCLUDED, S_OK));
  EXPECT_FALSE(IsDeviceGone(DXGI_ERROR_INVALID_CALL, S_OK));
  for (const HRESULT gone : {DXGI_ERROR_DEVICE_REMOVED, DXGI_ERROR_DEVICE_RESET, DXGI_ERROR_DEVICE_HUNG}) {
    EXPECT_TRUE(IsDeviceGone(gone, S_OK));
    EXPECT_TRUE(IsDeviceGone(S_OK, gone));
  }
}

// The driver may take the device away, as when it is updated: the next flip makes a new one with the graphs on it,
// and the game goes on drawing.
TEST(Direct3D11, MakesTheDeviceAnewWhenTheDriverTookItAway) {
  const test::RunningGraphics graphics(GraphicsApi::kDirect3D11);
  const int graph = CreateGraphFromBaseImageSimple(test::MakeQuarters(0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF));
  const ComPtr<ID3D11Device> gone = CurrentRenderer()->device.Get();
  CurrentRenderer()->removed = true;  // as the present of this flip finds
  const test::LogCapture log;
  SetLogOutputEnabled(true);
  EXPECT_EQ(FlipScreen(), 0);
  ASSERT_NE(CurrentRenderer(), nullptr);
  EXPECT_NE(CurrentRenderer()->device.Get(), gone.Get());
  EXPECT_FALSE(CurrentRenderer()->removed);
  EXPECT_NE(log.Text().find("ID3D11Device オブジェクトを取得します.... 成功\n"), std::string::npos) << log.Text();

  DrawGraphAt({0, 0}, graph, false);
  const test::Picture picture = test::ReadDrawTarget();
  EXPECT_EQ(picture.At(4, 4), 0xFF0000u);
  EXPECT_EQ(picture.At(12, 4), 0x00FF00u);
  EXPECT_EQ(FlipScreen(), 0);
}

TEST(Direct3D11, ChoosesTheAdapterThatShowsMostOfTheWindow) {
  const AdapterRecord adapters[] = {{u"left", {{{0, 0, 100, 100}}}}, {u"none"}, {u"right", {{{100, 0, 200, 100}}}}};
  EXPECT_EQ(ChooseAdapter(adapters, 0, {110, 10, 150, 50}), 2);
  EXPECT_EQ(ChooseAdapter(adapters, 2, {60, 10, 110, 50}), 0);
  EXPECT_EQ(ChooseAdapter(adapters, 0, {90, 10, 150, 50}), 2);
  EXPECT_EQ(ChooseAdapter(adapters, 1, {500, 10, 550, 50}), 1);
  EXPECT_EQ(ChooseAdapter({}, 0, {0, 0, 10, 10}), 0);
}

}  // namespace
}  // namespace varur::d3d11
