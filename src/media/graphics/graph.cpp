/*
 * Owns the table of graphs and answers questions about them by handle. The table exists from
 * InitializeGraphs to TerminateGraphs; lookups outside that span find nothing, but GraphTable
 * needs it to be there. A record counts as a graph once it has an image. A graph being deleted
 * first leaves the drawing state, then reports through its flag.
 */
#include "media/graphics/graph.h"

#include <memory>

#include "media/graphics/backend.h"
#include "media/graphics/graph_build.h"
#include "media/window/message_pump.h"
#include "media/window/screen_mode.h"

namespace varur {
namespace {

std::unique_ptr<HandleTable<GraphRecord>> graphs;

// Keeps the drawing state from naming a graph that is going away. Slot 0 falls back to a screen,
// while the others are emptied.
void StopDrawingWith(int graph) {
  const DrawState& state = GetDrawState();
  const InactiveWaitSuppression noWait;
  if (state.blendGraph == graph) SelectBlendGraphWithParams(-1, {});
  if (state.targets[0].graph == graph) SetDrawTargetScreen(kFrontScreen);
  for (int slot = 1; slot < kMaxRenderTargets; ++slot) {
    if (state.targets[slot].graph == graph) SetRenderTargetSlot(slot, -1);
  }
}

std::optional<Size> ShadowMapSize(int handle) {
  const ShadowMapRecord* const shadowMap = GetShadowMapHandleObject(handle);
  return shadowMap ? std::optional(shadowMap->size) : std::nullopt;
}

}  // namespace

// The pointer behind `deletedFlag` must stay valid until now, unless it was withdrawn with null.
bool GraphRecord::OnDelete() {
  StopDrawingWith(Handle());
  if (deletedFlag) *deletedFlag = true;
  return true;
}

void InitializeGraphs() {
  graphs = std::unique_ptr<HandleTable<GraphRecord>>(new HandleTable<GraphRecord>(HandleType::kGraph));
}

// The records go while `graphs` still points to the table, so that lookups by handle keep working
// during their deletion.
void TerminateGraphs() {
  graphs->DeleteAll();
  graphs.reset();
}

HandleTable<GraphRecord>& GraphTable() { return *graphs; }

GraphRecord* LookupGraphRecord(int graph) {
  GraphRecord* const record = graphs ? graphs->Get(graph) : nullptr;
  // AllocateGraph makes records without an image, and until one is built they are treated as
  // invalid handles.
  return record && record->image ? record : nullptr;
}

bool IsGraphHandleValid(int graph) { return LookupGraphRecord(graph) != nullptr; }

bool IsGraphMultiSampled(int graph) {
  const GraphRecord* const record = LookupGraphRecord(graph);
  return record && record->image->desc.sampleCount != 0;
}

int GetGraphHandleCount() { return graphs ? graphs->Count() : 0; }

std::optional<Size> QueryGraphDimensions(int graph) {
  if (graph == kBackScreen || graph == kFrontScreen) return GetScreenSizeOrDefault();
  const GraphRecord* const record = LookupGraphRecord(graph);
  return record ? record->size : ShadowMapSize(graph);
}

std::optional<Size> QueryGraphTextureSize(int graph) {
  const GraphRecord* const record = LookupGraphRecord(graph);
  if (!record) return ShadowMapSize(graph);
  // A derived graph shares its parent's image, so it too reports the first texture of the whole
  // image and not the one it lies on.
  return record->IsTexture() ? record->image->pieces.front().textureSize : record->size;
}

int DeriveGraphFromRect(const Rect& rect, int source) {
  const RectF exact = ToFloat(rect);
  return DeriveGraphFromRectF(rect, {exact.left, exact.top}, {exact.right - exact.left, exact.bottom - exact.top},
                              source);
}

int DeriveGraphFromRectF(const Rect& rect, PointF origin, SizeF size, int source) {
  const GraphRecord* const parent = LookupGraphRecord(source);
  if (!parent) return -1;
  // The child inherits the keep flags, so DeleteAllGraphHandles spares or deletes it as it does
  // the parent.
  GraphRecord* const graph = AllocateGraph({.keep = parent->keep, .keepUntilShutdown = parent->keepUntilShutdown});
  if (!graph) return -1;
  if (DeriveGraphChecked(*graph, *parent, rect, origin, size) == 0) return graph->Handle();
  // Without this a failed derivation would leave an imageless record in the table.
  graphs->Delete(graph->Handle());
  return -1;
}

int DeleteAllGraphHandles() {
  if (!graphs) return 0;
  graphs->DeleteAllExcept([](const GraphRecord& graph) { return graph.keep || graph.keepUntilShutdown; });
  // Shadow maps have no keep flag here; they go without exception.
  GetDeviceHandles().shadowMaps.DeleteAll();
  if (Backend* const backend = GetDrawState().backend) backend->ReleaseAllWorkSurfaces();
  return 0;
}

int SetGraphDeletedFlag(int graph, bool* flag) {
  GraphRecord* const record = LookupGraphRecord(graph);
  if (!record) return -1;
  // One flag is held per graph, so a new one displaces the last, which deletion then no longer
  // sets.
  record->deletedFlag = flag;
  if (flag) *flag = false;
  return 0;
}

}  // namespace varur
