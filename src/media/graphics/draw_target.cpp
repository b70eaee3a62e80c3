/*
 * Keeps the current drawing destination in the shared draw state, as a table of slots in which
 * slot 0 decides the size, the clip rectangle and the camera. A change of target runs in a fixed
 * order: check the new target, flush the queued draws, swap the slot, tell the back end which
 * surface was replaced, and reset the view if slot 0 changed. Without a back end, software drawing
 * is pointed at the target's image instead. Clipping and clearing measure against slot 0, and
 * copying reads from it.
 */
#include "media/graphics/draw_target.h"

#include <algorithm>
#include <utility>

#include "media/graphics/backend.h"
#include "media/graphics/camera.h"
#include "media/graphics/device_handles.h"
#include "media/graphics/graph.h"
#include "media/graphics/present.h"
#include "media/graphics/screen.h"
#include "media/graphics/software_painter.h"
#include "media/graphics/system.h"
#include "media/window/message_pump.h"

namespace varur {
namespace {

constexpr DrawState& state = GetDrawState();

// A texture may have an alpha channel and still be drawn into; any other graph may not. A failed
// lookup arrives as null and counts as not drawable.
bool IsDrawable(const GraphRecord* graph) {
  if (!graph || !graph->image->desc.drawable) return false;
  return graph->IsTexture() || !graph->image->desc.alpha;
}

// A target without a graph record gives the empty surface. A graph is represented by its first
// part alone.
DeviceSurface OnDevice(const GraphSurface& target) {
  const GraphRecord* const graph = LookupGraphRecord(target.graph);
  if (!graph) return {};
  return {graph, graph->parts.front().piece, target.surface, target.mipLevel};
}

// Only a device draws into a shadow map.
bool IsShadowMapTarget(int target) { return state.backend && GetShadowMapHandleObject(target); }

std::optional<Size> TargetSize(const GraphSurface& target) {
  const std::optional<Size> size = QueryGraphDimensions(target.graph);
  return size ? std::optional(ComputeMipLevelSize(*size, target.mipLevel)) : std::nullopt;
}

// Needs a back end. Alpha counts only while slot 0 is the sole target, so filling a second slot
// turns the flag off even if slot 0 has alpha. The back end hears of it only when the flag flips.
void UpdateTargetAlphaFlag() {
  const GraphRecord* const graph = LookupGraphRecord(state.targets[0].graph);
  const bool alone = std::all_of(state.targets.begin() + 1, state.targets.end(),
                                 [](const GraphSurface& slot) { return slot.graph < 0; });
  const bool alpha = alone && graph && graph->IsTexture() && graph->image->desc.alpha;
  if (std::exchange(state.targetHasAlpha, alpha) == alpha) return;
  state.settingsChanged = true;
  state.backend->OnTargetAlphaChanged();
}

// A target without a size keeps the previous size. SetDrawClipRect then fails and leaves the old
// rectangle in place, but the camera is reset all the same.
void ResetViewForTarget() {
  state.targetSize = TargetSize(state.targets[0]).value_or(state.targetSize);
  SetDrawClipRect(Rect::At({}, state.targetSize));
  ResetCameraForTarget(state.targetSize);
}

void UpdateDrawAreaTransform(const Rect& clip) {
  const double width = clip.Width();
  const double height = clip.Height();
  Transforms& transforms = state.transforms;
  if (const auto inverse = InvertMatrix(ViewportMatrixD(width / 2 + clip.left, height / 2 + clip.top, width, height))) {
    transforms.drawAreaInverse = {*inverse, MatrixDToF(*inverse)};
  }
  // Whatever was applied belonged to the old area, so the next draw has to set its transforms
  // again.
  transforms.in2D = transforms.applied3D = transforms.projectionApplied = false;
}

}  // namespace

int SetDrawTargetScreen(int target) {
  if (!IsGraphicsStarted()) return -1;
  WaitWhileInactive();
  const bool shadowMap = IsShadowMapTarget(target);
  if (!IsScreenCode(target) && !IsDrawable(LookupGraphRecord(target)) && !shadowMap) return -1;
  if (state.targets[0].graph == kFrontScreen) RefreshScreen();

  const MaskSuspension unmasked;
  // The mask screen grows to the size of what is drawn, and depths are not drawn through it.
  if (!shadowMap && FitMaskScreenTo(TargetSize({target}).value_or(Size{})) < 0) return -1;
  // Queued draws belong to the old target and must reach it before the slot changes. The checks
  // that can fail all come earlier, so a refused target leaves the old one in place.
  FlushDrawBatch();
  const GraphSurface previous = std::exchange(state.targets[0], {target});
  state.drawingIntoShadowMap = shadowMap;
  if (state.backend) {
    UpdateTargetAlphaFlag();
    state.backend->SetDrawTarget(OnDevice(previous));
  } else {
    state.softwareTarget = &GetDrawTargetImage();
  }
  ResetViewForTarget();
  if (target == kFrontScreen) StartFrontScreenRefresh();
  return 0;
}

int GetDrawTargetScreen() { return state.targets[0].graph; }

int SetRenderTargetSlot(int slot, int graph, int surface, int mipLevel) {
  if (slot < 0 || slot >= std::min(state.device.renderTargetCount, kMaxRenderTargets)) return -1;
  if (slot == 0 && surface == 0 && mipLevel == 0) return SetDrawTargetScreen(graph);
  if (!state.backend) return -1;

  const GraphRecord* const record = LookupGraphRecord(graph);
  // An unknown graph, such as -1, empties a slot, but slot 0 must always hold a target.
  if (record ? !IsDrawable(record) || !record->image->HasSurface(surface, mipLevel) : slot == 0) return -1;
  FlushDrawBatch();
  const GraphSurface previous =
      std::exchange(state.targets[slot], record ? GraphSurface{graph, surface, mipLevel} : GraphSurface{});
  UpdateTargetAlphaFlag();
  if (state.backend->SetRenderTargetSlot(slot, OnDevice(previous)) < 0) return -1;
  if (slot == 0) ResetViewForTarget();
  return 0;
}

int SetDrawClipRect(const Rect& corners) {
  // What is queued was meant for the old rectangle, so it goes out before the clip changes.
  FlushDrawBatch();
  ClosePendingMaskedArea();
  // The screen has its size also while a screen-mode change has the graphics down.
  const std::optional<Size> size = TargetSize(state.targets[0]);
  if (!size) return -1;

  state.clip = state.software.area = ClipRectToRect(Ordered(corners), Rect::At({}, *size));
  // An area without width or height has no viewport to invert, so the transform and the back end
  // keep their earlier area.
  if (state.clip.Empty()) return 0;
  UpdateDrawAreaTransform(state.clip);
  if (state.backend) state.backend->ApplyDrawArea();
  return 0;
}

Rect GetDrawClipRect() { return state.clip; }

int ClearDrawTargetArea(std::optional<Rect> area) {
  ClosePendingMaskedArea();
  if (area && (area->left < 0 || area->top < 0)) area.reset();
  // On a 640 by 480 target, (600, 400)-(700, 500) shrinks to (600, 400)-(640, 480). An area that
  // ends up empty clears nothing, unlike a missing one, which clears everything.
  if (area) area = ClipRectToRect(*area, Rect::At({}, state.targetSize));
  if (area && area->Empty()) return 0;
  if (state.backend) return state.backend->ClearDrawTarget(area);

  MemImg& image = GetDrawTargetImage();
  if (image.IsReady())
    image.FillRaw(area.value_or(image.Bounds()), MakeFormatColorCode(image.Format(), state.background));
  return 0;
}

int ClearDrawTarget() { return ClearDrawTargetArea(std::nullopt); }

int CopyDrawTargetRectToGraph(const Rect& area, int graph) {
  const GraphRecord* const record = LookupGraphRecord(graph);
  if (!record || !Rect::At({}, state.targetSize).Contains(Ordered(area)) || record->size != area.Extent()) return -1;
  return CopyGraphRectToGraph(state.targets[0], area, {}, graph);
}

}  // namespace varur
