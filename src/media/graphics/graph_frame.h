// The draw frame for graphs: the steps of draw_frame.h, and the checks of the graph and the blend graph before them.
#pragma once

#include "media/graphics/draw_frame.h"
#include "media/graphics/system.h"

namespace varur {

// The software renderer reads the blend graph under every pixel of the graph.
inline bool BlendGraphCovers(const GraphRecord* blendGraph, const GraphRecord& graph) {
  return !blendGraph || graph.IsTexture() || blendGraph->Bounds().Contains(graph.Bounds());
}

// Calls `draw(Painter&, const GraphDraw&)`. `area(const GraphRecord&)` is as for RunDraw.
int RunGraphDraw(int handle, bool transparent, auto area, auto draw) {
  if (!ReadyToDraw()) return IsGraphicsStarted() ? 0 : -1;
  const GraphRecord* const graph = LookupGraphRecord(handle);
  if (!graph) return -1;
  const int blendHandle = GetDrawState().blendGraph;
  const GraphDraw graphDraw{*graph, blendHandle > 0 ? LookupGraphRecord(blendHandle) : nullptr, transparent};
  if (!BlendGraphCovers(graphDraw.blendGraph, *graph)) return -1;
  UpdateGraphMovie(*graph);
  return RunDraw(
      graph->IsTexture(), [&] { return area(*graph); }, [&](Painter& painter) { return draw(painter, graphDraw); });
}

// `offset` turned clockwise about `center`.
template <typename Real>
PointF TurnAbout(PointF center, Real offsetX, Real offsetY, SinCos<float> turn) {
  return {static_cast<float>(turn.cos * offsetX - turn.sin * offsetY + center.x),
          static_cast<float>(turn.cos * offsetY + turn.sin * offsetX + center.y)};
}

}  // namespace varur
