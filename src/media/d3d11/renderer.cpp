/*
 * Builds everything that depends on the device, in an order where each step finds what it needs:
 * device, capabilities, swap chain and formats, then stream, shaders and constants, then the copy
 * pass and the screen. A failed step makes Create return null, except for the brightness volume.
 * For drawing, BindDrawTargets and BindShaders put their choices into the state cache, and Draw
 * appends the vertices, commits the constants and issues the call with whatever is bound by then.
 */
#include "media/d3d11/renderer.h"

#include <climits>

#include "media/d3d11/copy_pass.h"
#include "media/d3d11/scene_textures.h"
#include "media/graphics/device_log.h"
#include "media/window/screen_mode.h"
#include "media/window/window.h"

namespace varur::d3d11 {
namespace {

// 16384 texels, which feature levels 11_0 and 11_1 both guarantee, so the device need not be
// asked.
constexpr int kMaxTextureSide = D3D11_REQ_TEXTURE2D_U_OR_V_DIMENSION;

// The same at both of the feature levels that are accepted.
constexpr DeviceCapabilities kCapabilities{.shaders = true,
                                           .subtractBlend = true,
                                           .separateAlphaBlend = true,
                                           .noHalfPixelOffset = true,
                                           .conditionalNonPowerOfTwo = true,
                                           .maxTextureExtent = {kMaxTextureSide, kMaxTextureSide},
                                           .maxTextureSize = kMaxTextureSide,
                                           .renderTargetCount = kMaxRenderTargets,
                                           .maxPrimitiveCount = INT_MAX,
                                           .maxVertexIndex = 0xFFFF};

bool SetupDevice(Renderer& renderer) {
  Device& device = renderer.device;
  if (!device.Create()) return false;
  // Before the swap chain, which adds the screen's samples.
  GetDrawState().device = kCapabilities;
  if (!renderer.swapChain.Create()) return false;
  // Where no display is found, the area recorded earlier stays.
  if (IsExclusiveFullScreen()) {
    if (const MonitorInfo* const display = GetDisplayInUse()) CurrentScreenMode().fullScreenDisplayArea = display->area;
  }
  AddLogFormatU16(u"Graphics Device:%s", device.AdapterName());
  renderer.formats.Choose(*device.Get());
  // Only two levels are accepted, so whatever is not 11_1 is 11_0.
  AddLogFormatU16(u"使用する機能レベル:%s", device.FeatureLevel() == D3D_FEATURE_LEVEL_11_1
                                                ? u"D3D_FEATURE_LEVEL_11_1"
                                                : u"D3D_FEATURE_LEVEL_11_0");
  AddLogFormatU16(u"同時にレンダリングできるバッファの数:%d", kMaxRenderTargets);
  AddLogFormatU16(u"最大テクスチャサイズ　幅:%d 高さ:%d", kMaxTextureSide, kMaxTextureSide);
  return true;
}

// Both parts are made as locals and moved into the renderer at the end, so a failure of either
// leaves its members as they were.
bool CreateScreen(Renderer& renderer) {
  ID3D11Device& device = *renderer.device.Get();
  const Size size = GetScreenSizeOrDefault();
  AddLogTextU16(u"深度バッファを作成します.... ");
  const DeviceCapabilities& capabilities = GetDrawState().device;
  // The swap chain's creation settles these two values, so SetupDevice has to run first.
  const DXGI_SAMPLE_DESC samples{static_cast<UINT>(capabilities.screenSampleCount),
                                 static_cast<UINT>(capabilities.screenSampleQuality)};
  auto depth = DepthBuffer::Create(device, size, 1, renderer.formats.For(DepthFormat::k16), false,
                                   {.texture = u"深度バッファ用 Texture2D の作成に失敗しました",
                                    .targetView = u"深度バッファ用 DepthStencilView の作成に失敗しました"},
                                   samples);
  if (!depth) return false;
  AddLogTextU16(u"成功\n");

  auto screen = Texture::Create(
      device, {.size = size, .drawable = true},
      {u"サブバックバッファ用テクスチャの作成に失敗しました  Format:%d  SizeX:%d  SizeY:%d ",
       u"サブバックバッファ用シェーダーリソースビューの作成に失敗しました  Format:%d  SizeX:%d  SizeY:%d ",
       u"サブバックバッファ用レンダーターゲットビューの作成に失敗しました  Format:%d  SizeX:%d  SizeY:%d "});
  if (!screen) return false;
  renderer.screen = std::move(*screen);
  renderer.screenDepth = std::move(*depth);
  return true;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::Create() {
  auto renderer = std::unique_ptr<Renderer>(new Renderer);
  // The chain stops at the first failure. Layouts come after the shaders because Direct3D checks
  // an input layout against a vertex shader's input signature.
  const bool built = SetupDevice(*renderer) && renderer->stream.Create() && renderer->shaders.CreateStandardShaders() &&
                     renderer->constants.Create(renderer->device) && renderer->shaders.CreateStandardLayouts();
  if (!built) return nullptr;
  // Toon shading can do without it, so a failure is only logged.
  CreateMaxBrightnessVolume(*renderer);
  // Returning null destroys the half-built renderer. Its members go in reverse order of
  // declaration, so the device outlives what was made on it.
  if (!PrepareCopyPass(*renderer) || !CreateScreen(*renderer)) return nullptr;
  return renderer;
}

// Changing drawTargets or drawArea binds nothing by itself; this has to be called again before the
// change affects a draw.
void Renderer::BindDrawTargets() {
  state.SetTargets(drawTargets);
  state.SetViewport(drawArea);
}

// All three objects are looked up before any is bound, so a refusal leaves the earlier shaders and
// layout in place. A null `pixel` counts as a refusal too.
bool Renderer::BindShaders(VertexType type, const EmbeddedShader& vertex, ID3D11PixelShader* pixel) {
  ID3D11VertexShader* const vertexShader = shaders.Vertex(vertex);
  ID3D11InputLayout* const layout = shaders.Layout(type, vertex);
  if (!vertexShader || !layout || !pixel) return false;
  state.SetInputLayout(layout);
  state.SetShaders(vertexShader, pixel);
  return true;
}

// `stride` must not be 0, and the vertices should fill whole strides, as a remainder is not drawn.
// 96 bytes with a stride of 24 make 4 vertices; if Append puts them at vertex 10 of the stream,
// vertices 10 to 13 are drawn. If Append fails, the draw is dropped and not counted.
void Renderer::Draw(D3D11_PRIMITIVE_TOPOLOGY topology, std::span<const std::byte> vertices, UINT stride) {
  const std::optional<UINT> first = stream.Append(vertices, stride);
  if (!first) return;
  state.SetTopology(topology);
  state.SetVertexBuffer(stream.Get(), stride);
  // Committed last before the call, so that constants edited up to this point apply to this draw.
  constants.Commit(Context(), state);
  Context().Draw(static_cast<UINT>(vertices.size() / stride), *first);
  ++GetDrawState().drawCallCount;
}

}  // namespace varur::d3d11
