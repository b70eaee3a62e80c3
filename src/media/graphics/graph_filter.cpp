/*
 * Checks a filter or blend call, clips its rectangle and runs what is left on the graphics device
 * or on the processor. The rectangle calls meet in GraphFilterCore, which clips both axes with
 * Clip and hands the remaining rectangle to a callback. That callback ends in Run, which prefers
 * the device and otherwise uses software. Clipping that leaves nothing counts as success, so a
 * result of 0 doesn't prove that pixels were written.
 */
#include "media/graphics/graph_filter.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "media/graphics/draw_state.h"
#include "media/graphics/filters/parameters.h"
#include "media/graphics/filters/pass_chain.h"
#include "media/graphics/filters/software_filters.h"
#include "media/graphics/graph.h"
#include "media/graphics/graph_blend.h"
#include "media/graphics/graph_record.h"

namespace varur {
namespace {

using filter::GraphFilterInfo;

// One direction of a call. In 64 bits, because the caller's coordinates may be anything.
struct Span {
  // Source pixels from `first` up to but not including `end`; `to` is where they start in the
  // destination.
  std::int64_t first;
  std::int64_t end;
  std::int64_t to;
};

// `shrink` source pixels make one of the result. Nothing if nothing is left.
std::optional<Span> Clip(Span span, int sourceLength, int destinationLength, int shrink) {
  if (span.first < 0) span = {0, span.end, span.to - span.first};
  if (span.to < 0) span = {span.first - span.to, span.end, 0};
  span.end = std::min<std::int64_t>(span.end, sourceLength);
  const std::int64_t room = destinationLength - span.to;
  // The room is in result pixels, so it is multiplied back into source pixels. With a shrink of 2,
  // source 0 to 100 going to 10 in a destination of 40 has room for 30, and the end moves to 60.
  if ((span.end - span.first) / shrink > room) span.end = span.first + room * shrink;
  return room > 0 && span.end > span.first ? std::optional(span) : std::nullopt;
}

void UpdateMovie(int graph) {
  if (const GraphRecord* const record = LookupGraphRecord(graph)) UpdateGraphMovie(*record);
}

// Checks and clips the call, then gives what is left of it to `run`.
int GraphFilterCore(const GraphFilterInfo& call, int shrink, auto run) {
  if (IsScreenCode(call.source) || call.destination == kFrontScreen) return -1;
  const std::optional<Size> source = QueryGraphDimensions(call.source);
  const std::optional<Size> destination = QueryGraphDimensions(call.destination);
  // An empty rectangle from the caller is an error, unlike one that clipping has emptied, which
  // gives 0 below.
  if (!source || !destination || call.rect.Empty()) return -1;
  UpdateMovie(call.source);

  const auto x = Clip({call.rect.left, call.rect.right, call.to.x}, source->width, destination->width, shrink);
  const auto y = Clip({call.rect.top, call.rect.bottom, call.to.y}, source->height, destination->height, shrink);
  if (!x || !y) return 0;
  return run(GraphFilterInfo{.source = call.source,
                             .rect = ClampEdges(x->first, y->first, x->end, y->end, Rect::At({}, *source)),
                             .destination = call.destination,
                             .to = {static_cast<int>(x->to), static_cast<int>(y->to)}});
}

// A filter that the device has no shader for falls to the processor.
int Run(const GraphFilterInfo& info, const auto& operation) {
  if (GetDrawState().device.shaders) {
    const auto [deviceInfo, deviceOperation] = filter::AsTheDeviceRunsIt(info, operation);
    const std::optional<filter::FilterPlan> plan = PlanFilterPasses(deviceInfo, deviceOperation);
    // Failing to make a plan fails the call. Only a finished plan that the device can't run goes
    // on to software, which gets the call as it was before AsTheDeviceRunsIt.
    if (!plan) return -1;
    if (CanRunOnDevice(*plan)) return RunOnDevice(deviceInfo, *plan);
  }
  return RunInSoftware(info, operation);
}

// A blend graph's start moves along with a rectangle whose beginning was cut off.
Point FollowClipping(Point start, Point asked, Point clipped) {
  // If the left edge moves from -10 to 0, a blend start of 5 becomes 15. The sum is taken in 64
  // bits and clamped, so that it fits an int.
  const auto follow = [](std::int64_t edge, std::int64_t from, std::int64_t to) {
    return static_cast<int>(std::clamp<std::int64_t>(edge + to - from, -kMaxCoordinate, kMaxCoordinate));
  };
  return {follow(start.x, asked.x, clipped.x), follow(start.y, asked.y, clipped.y)};
}

}  // namespace

int FilterGraphInPlace(int graph, const GraphFilter& filter) { return FilterGraphToGraph(graph, graph, filter); }

int FilterGraphToGraph(int source, int destination, const GraphFilter& filter) {
  const std::optional<Size> size = QueryGraphDimensions(source);
  return size ? FilterGraphRectToGraph(source, Rect::At({}, *size), destination, {}, filter) : -1;
}

int FilterGraphRectToGraph(int source, const Rect& rect, int destination, Point to, const GraphFilter& filter) {
  const auto* const downScale = std::get_if<filter::DownScale>(&filter);
  return GraphFilterCore({source, rect, destination, to}, downScale ? Decode(*downScale) : 1,
                         [&](const GraphFilterInfo& info) { return Run(info, filter); });
}

int BlendGraphRectToGraph(int source, const Rect& rect, int destination, Point to, GraphBlend blend) {
  const bool known = blend.type >= GraphBlendType::kNormal && blend.type <= GraphBlendType::kMultiplyAlphaOnly;
  if (!known || !IsGraphHandleValid(blend.graph)) return -1;
  // GraphFilterCore updates only the source's movie, so the blend graph's is brought up to date
  // here.
  UpdateMovie(blend.graph);
  return GraphFilterCore({source, rect, destination, to}, 1, [&](const GraphFilterInfo& info) {
    // This changes the call's own copy of `blend`, and GraphFilterCore runs the callback at most
    // once, so the shift can't add up.
    if (blend.start) blend.start = FollowClipping(*blend.start, rect.Origin(), info.rect.Origin());
    return Run(info, blend);
  });
}

}  // namespace varur
