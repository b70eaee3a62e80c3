/*
 * Resolves the target slots of the DrawState into surfaces, pairs them with a depth buffer, and
 * clears or fills them. FindDrawTargets builds on TargetInSlot and can put the mask's work surface
 * in place of the first target. The clearing functions call FinishDrawing first, so that queued
 * drawing cannot land on top of the new colour.
 */
#include "media/d3d9/draw_targets.h"

#include <algorithm>

#include "media/d3d9/handle_objects.h"
#include "media/window/win/hwnd.h"

namespace varur::d3d9 {
namespace {

constexpr DrawState& state = GetDrawState();

// A target without a depth buffer of its own borrows the screen's, if that is large enough.
IDirect3DSurface9* DepthFor(const Renderer& renderer, IDirect3DSurface9& target, const TextureObject* owner) {
  if (owner && owner->Depth()) return owner->Depth();
  // Direct3D 9 wants a depth buffer at least as large as the target: a 640 by 480 one serves a 256
  // by 256 target, but a 1024 by 1024 target goes without.
  const bool fits = Rect::At({}, SizeOf(*renderer.screenDepth.Get())).Contains(Rect::At({}, SizeOf(target)));
  return fits ? renderer.screenDepth.Get() : nullptr;
}

}  // namespace

IDirect3DSurface9* TargetInSlot(const Renderer& renderer, int slot) {
  const GraphSurface& target = state.targets[slot];
  // The screen counts only in slot 0; in a later slot it reads as empty.
  if (IsScreenCode(target.graph)) return slot == 0 ? renderer.Screen() : nullptr;
  TextureObject* const object = ObjectOfHandle(target.graph);
  return object ? object->ForDrawing(target.surface, target.mipLevel) : nullptr;
}

std::optional<Targets> FindDrawTargets(const Renderer& renderer, bool masked) {
  Targets targets;
  for (int slot = 0; slot < kMaxRenderTargets; ++slot) targets.colors[slot] = TargetInSlot(renderer, slot);
  if (!targets.colors[0]) return std::nullopt;

  const bool throughMask = masked && renderer.maskWork;
  // The real target was checked above, so a mask does not rescue an invalid one. The work surface
  // has no owner here and borrows the screen's depth buffer if it fits.
  if (throughMask) targets.colors[0] = renderer.maskWork.SurfaceOf();
  targets.depth =
      DepthFor(renderer, *targets.colors[0], throughMask ? nullptr : ObjectOfHandle(state.targets[0].graph));
  return targets;
}

bool ClearDrawTarget(Renderer& renderer, std::optional<Rect> area) {
  renderer.FinishDrawing();
  // Unmasked, so the clear reaches the real target. Depth is cleared only if there is a buffer, as
  // Clear fails otherwise.
  const std::optional<Targets> targets = FindDrawTargets(renderer, false);
  if (!targets || !renderer.state.SetTargets(*targets)) return false;
  // A clear stays within the viewport.
  return renderer.state.SetViewport(area.value_or(Rect::At({}, state.targetSize))) &&
         SUCCEEDED(renderer.device->Clear(0, nullptr, D3DCLEAR_TARGET | (targets->depth ? D3DCLEAR_ZBUFFER : 0),
                                          ToDeviceColor(state.background), 1, 0));
}

// Only the part of each texture that the graph uses.
bool FillGraph(Renderer& renderer, const GraphRecord& graph, Rgba color) {
  renderer.FinishDrawing();
  // Stops at the first part that has no texture or fails to fill; parts before it keep the new
  // colour.
  return std::ranges::all_of(graph.parts, [&](const GraphDrawInfo& part) {
    const RECT area = ToWindows(Rect::At(part.source, part.size));
    return part.piece->texture &&
           SUCCEEDED(renderer.device->ColorFill(ObjectOf(*part.piece)->ForDrawing(), &area, ToDeviceColor(color)));
  });
}

}  // namespace varur::d3d9
