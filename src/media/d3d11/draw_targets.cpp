/*
 * Works out which textures drawing goes to, clears them, and brings the finished screen to the
 * window. UpdateDrawTargets turns the handles in the shared draw state into views and records them
 * in the renderer, so it has to run again after those settings change. ScreenFlip fits the back
 * buffer to the window, copies the screen texture into it, presents, and notes whether the device
 * is lost.
 */
#include "media/d3d11/draw_targets.h"

#include "media/d3d11/copy_pass.h"
#include "media/d3d11/handle_objects.h"
#include "media/window/screen_mode.h"
#include "media/window/win/hwnd.h"

namespace varur::d3d11 {
namespace {

constexpr DrawState& state = GetDrawState();

const TextureObject* TargetObject(int slot) {
  const int handle = state.targets[slot].graph;
  // The handle is tried as a graph first, then as a shadow map; null means that no object was
  // found. The first piece stands for the whole image of a graph.
  if (const GraphRecord* const graph = LookupGraphRecord(handle)) return ObjectOf(graph->image->pieces.front());
  const ShadowMapRecord* const map = GetShadowMapHandleObject(handle);
  return map ? ObjectOf(*map) : nullptr;
}

// A graph without a depth buffer of its own borrows the screen's, which is bound only if it is of the same size.
DepthTarget FindDepthTarget(const Renderer& renderer) {
  const TextureObject* const object = TargetObject(0);
  return object && object->depth ? object->depth.AsTarget(state.targets[0].mipLevel) : renderer.screenDepth.AsTarget();
}

void FitBackBuffer(Renderer& renderer, const Rect& client) {
  if (client.Empty() || client.Extent() == renderer.swapChain.BackBuffer().Shape().size) return;
  // DXGI refuses to resize the buffers while anything still refers to them, bound views included.
  renderer.state.UnbindSurfaces();
  renderer.swapChain.Resize(client.Extent());
}

void CopyScreenToBackBuffer(Renderer& renderer, const Rect& picture) {
  const Texture& backBuffer = renderer.swapChain.BackBuffer();
  if (!picture.Contains(backBuffer.Bounds())) FillTarget(renderer, backBuffer.AsTarget(), state.background);
  // Compares the picture before it is cut, so an unscaled copy keeps to the nearest texel even
  // when the mode asks for linear scaling.
  const bool stretched = picture.Extent() != renderer.screen.Shape().size;
  Rect from = renderer.screen.Bounds();
  Rect to = picture;
  CutPictureToBackBuffer(from, to, backBuffer.Shape().size);
  CopyRectThroughShader(renderer,
                        {.source = {renderer.screen, from},
                         .target = backBuffer.AsTarget(),
                         .to = to,
                         .bilinear = stretched && CurrentScreenMode().scalingFilter == ScalingFilter::kLinear});
}

}  // namespace

const Texture* TargetTexture(const Renderer& renderer, int slot) {
  if (IsScreenCode(state.targets[slot].graph)) return slot == 0 ? &renderer.screen : nullptr;
  const TextureObject* const object = TargetObject(slot);
  return object ? &object->texture : nullptr;
}

Target TargetInSlot(const Renderer& renderer, int slot) {
  const Texture* const texture = TargetTexture(renderer, slot);
  return texture ? texture->AsTarget(state.targets[slot].surface, state.targets[slot].mipLevel) : Target{};
}

void UpdateDrawTargets(Renderer& renderer) {
  FlushDrawBatch();
  Targets targets{.depth = FindDepthTarget(renderer)};
  for (int slot = 0; slot < kMaxRenderTargets; ++slot) targets.colors[slot] = TargetInSlot(renderer, slot);
  // Masked drawing is diverted to the work texture. ClearDrawScreen asks TargetInSlot instead, and
  // so clears the real colour target.
  if (state.maskedDrawing && renderer.maskWork) targets.colors[0] = renderer.maskWork.AsTarget();
  renderer.drawTargets = targets;
}

void ClearDrawScreen(Renderer& renderer, std::optional<Rect> area) {
  for (int slot = 0; slot < kMaxRenderTargets; ++slot)
    FillTarget(renderer, TargetInSlot(renderer, slot), state.background, area);
  // A depth buffer of another size is left alone. The clear takes no rectangle, so it covers all
  // of the depth even when `area` is given.
  if (const DepthTarget depth = renderer.drawTargets.depth; depth.size == state.targetSize) {
    renderer.Context().ClearDepthStencilView(depth.view, D3D11_CLEAR_DEPTH, 1, 0);
  }
}

bool ScreenFlip(Renderer& renderer) {
  FlushDrawBatch();
  if (!IsWindow(AsHwnd(GetOutputWindow()))) return true;
  const WindowLayout layout = GetWindowLayout();
  FitBackBuffer(renderer, layout.client);
  CopyScreenToBackBuffer(renderer, layout.picture);

  const bool wait = CurrentScreenMode().waitForVBlank;
  const HRESULT presented = renderer.swapChain.Present(wait);
  const bool shown = SUCCEEDED(presented);
  // A loss stays noted here, even if a later present succeeds.
  renderer.removed |= IsDeviceGone(presented, renderer.device->GetDeviceRemovedReason());
  // A minimised window's swap chain does not wait, and the game would race.
  if (shown && wait && layout.minimised && GetRunWhileInactive()) renderer.swapChain.WaitForVBlank();
  // Overlays of other programs draw with our device during a present.
  renderer.state.Forget();
  return shown;
}

void CutPictureToBackBuffer(Rect& screen, Rect& picture, Size backBuffer) {
  const auto cut = [](int& screenEdge, int& pictureEdge, int limit) {
    if (pictureEdge <= limit) return;
    // With a screen edge of 640, a picture edge of 800 and a limit of 600, 200 is over; 200 * 640
    // / 800 = 160 comes off the screen edge, and the remaining 480 fill 600 at the same scale.
    const auto over = static_cast<unsigned>(pictureEdge - limit);
    screenEdge -= static_cast<int>(over * static_cast<unsigned>(screenEdge) / static_cast<unsigned>(pictureEdge));
    pictureEdge = limit;
  };
  cut(screen.right, picture.right, backBuffer.width);
  cut(screen.bottom, picture.bottom, backBuffer.height);
}

bool IsDeviceGone(HRESULT presented, HRESULT removedReason) {
  // Other results, such as the status for an occluded window, are no loss by themselves. The
  // device's own reason is S_OK as long as it works, so it also catches a loss that the present
  // did not report.
  return presented == DXGI_ERROR_DEVICE_REMOVED || presented == DXGI_ERROR_DEVICE_RESET ||
         presented == DXGI_ERROR_DEVICE_HUNG || FAILED(removedReason);
}

}  // namespace varur::d3d11
