/*
 * Sets up a device with everything that depends on it, and carries out its draws. Creation runs in
 * stages that build on each other: device and back buffer, formats, depth buffer, shaders, and
 * then the capabilities that the rest of the library reads from the DrawState. For a draw, the
 * targets are bound first, then the constants are sent and a scene is begun if none is open.
 * Finishing flushes the batch and ends that scene, which leaves the surfaces free for copying.
 */
#include "media/d3d9/renderer.h"

#include <algorithm>
#include <climits>

#include "media/d3d9/draw_targets.h"
#include "media/d3d9/read_back.h"
#include "media/d3d9/scene_textures.h"
#include "media/d3d9/screen_flip.h"
#include "media/graphics/device_log.h"
#include "media/window/screen_mode.h"
#include "media/window/window.h"

namespace varur::d3d9 {
namespace {

DeviceCapabilities DescribeCapabilities(const Renderer& renderer) {
  const Device& device = renderer.device;
  const D3DCAPS9& caps = device.Caps();
  const auto hasTextureCap = [&](DWORD cap) { return (caps.TextureCaps & cap) != 0; };
  // Limits are unsigned in the caps, and a plain cast would turn 0xFFFFFFFF into -1. Here it
  // becomes INT_MAX.
  const auto count = [](DWORD value) { return static_cast<int>(std::min<DWORD>(value, INT_MAX)); };
  return {.shaders = renderer.shaders.InUse(),
          .subtractBlend = device.HasMiscCap(D3DPMISCCAPS_BLENDOP),
          .separateAlphaBlend = device.HasMiscCap(D3DPMISCCAPS_SEPARATEALPHABLEND),
          .chosenAlphaTestCoversWipes = true,
          .customModeBlendsByItsCodes = true,
          .squareTexturesOnly = hasTextureCap(D3DPTEXTURECAPS_SQUAREONLY),
          .powerOfTwoTexturesOnly = hasTextureCap(D3DPTEXTURECAPS_POW2),
          .conditionalNonPowerOfTwo = hasTextureCap(D3DPTEXTURECAPS_NONPOW2CONDITIONAL),
          .maxTextureExtent = {count(caps.MaxTextureWidth), count(caps.MaxTextureHeight)},
          .maxTextureSize = count(std::min(caps.MaxTextureWidth, caps.MaxTextureHeight)),
          .renderTargetCount = std::min(count(caps.NumSimultaneousRTs), kMaxRenderTargets),
          .maxPrimitiveCount = count(caps.MaxPrimitiveCount),
          .maxVertexIndex = count(caps.MaxVertexIndex)};
}

bool SetupDevice(Renderer& renderer) {
  Device& device = renderer.device;
  if (!device.Create() || FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &renderer.backBuffer)))
    return false;
  if (IsExclusiveFullScreen()) CurrentScreenMode().fullScreenDisplayArea = device.AdapterMonitorArea();
  device.LogDriver();
  const auto supports = [&](D3DFORMAT format, DWORD usage) { return device.Supports(format, usage); };
  if (!renderer.formats.Choose(device.BackBufferFormat(), GetScreenColorBitDepth(), supports)) return false;
  device.LogLimits();
  // Comes after the back buffer has been fetched, since the timing locks and copies that very
  // surface.
  renderer.locksBackBuffer = IsLockingTheBackBufferFaster(renderer);
  return true;
}

// It also serves every drawable graph that has none of its own and fits.
bool CreateZBuffer(Renderer& renderer) {
  AddLogTextU16(u"Ｚバッファを作成します.... ");
  // Rounding up turns 640x480 into 1024x512, which leaves room for drawable graphs larger than the
  // screen.
  renderer.screenDepth = CreateDepthSurface(renderer.device, RoundUpToPowersOfTwo(GetScreenSizeOrDefault()),
                                            renderer.formats.For(DepthFormat::k16));
  if (!renderer.screenDepth) return Fail(u"Ｚバッファの作成に失敗しました");
  // The screen keeps what the device's creation cleared it to.
  if (renderer.state.SetTargets({{renderer.Screen()}, renderer.screenDepth.Get()}))
    renderer.device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1, 0);
  AddLogTextU16(u"成功\n");
  return true;
}

// Vertices left over are dropped: seven make two triangles as a list and five as a strip. Too few
// for a strip or fan give zero or a negative count, as no vertices give -2, so callers must test
// for more than zero.
int PrimitiveCount(PrimitiveType type, int vertices) {
  switch (type) {
    case PrimitiveType::kPointList: return vertices;
    case PrimitiveType::kLineList: return vertices / 2;
    case PrimitiveType::kLineStrip: return vertices - 1;
    case PrimitiveType::kTriangleList: return vertices / 3;
    case PrimitiveType::kTriangleStrip:
    case PrimitiveType::kTriangleFan: return vertices - 2;
  }
  return 0;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::Create() {
  auto renderer = std::unique_ptr<Renderer>(new Renderer);
  if (!SetupDevice(*renderer) || !CreateZBuffer(*renderer)) return nullptr;
  renderer->shaders.Create(renderer->device);
  if (renderer->shaders.InUse()) {
    renderer->declarations.CreateAll();
    // For the shaders' toon shading, which can do without it: a failure is only logged.
    CreateMaxBrightnessVolume(*renderer);
  }
  // Must follow the creation of the shaders, because the capabilities record whether they are in
  // use.
  GetDrawState().device = DescribeCapabilities(*renderer);
  // Elsewhere the first flip makes it, with what has been drawn so far.
  if (renderer->shaders.InUse() && IsExclusiveFullScreen()) SetupSubBackBuffer(*renderer);
  return renderer;
}

// The members, the device among them, are destroyed only after this body, so the scene can still
// be ended here.
Renderer::~Renderer() { state.EndSceneIfBegun(); }

bool Renderer::BindDrawTargets() {
  const std::optional<Targets> targets = FindDrawTargets(*this, GetDrawState().maskedDrawing);
  // The order matters: setting a render target resets the device's viewport to the whole target,
  // so the viewport has to come after. An empty draw area stops the chain before any state is
  // touched.
  return targets && !drawArea.Empty() && state.SetTargets(*targets) && state.SetViewport(drawArea);
}

void Renderer::PrepareDraw(LayerMask layers) {
  if (shaders.InUse()) constants.Commit(*device.Get(), layers);
  state.BeginSceneIfNeeded();
  ++GetDrawState().drawCallCount;
}

void Renderer::Draw(PrimitiveType type, std::span<const std::byte> vertices, UINT stride, LayerMask layers) {
  const int primitives = PrimitiveCount(type, static_cast<int>(vertices.size() / stride));
  // Nothing to draw leaves no trace: no scene is begun and the draw isn't counted.
  if (primitives <= 0) return;
  PrepareDraw(layers);
  device->DrawPrimitiveUP(static_cast<D3DPRIMITIVETYPE>(type), primitives, vertices.data(), stride);
  // DrawPrimitiveUP leaves the device's vertex stream unset, so the cache must not take its last
  // buffers for bound.
  state.ForgetBuffers();
}

void Renderer::FinishDrawing() {
  // Flushing comes first because it draws, and those draws may begin a scene themselves.
  FlushDrawBatch();
  state.EndSceneIfBegun();
}

}  // namespace varur::d3d9
