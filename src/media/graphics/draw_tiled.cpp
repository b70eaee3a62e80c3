// The call of draw_graph.h that fills a rectangle with copies of a graph.
#include <algorithm>
#include <cmath>

#include "media/graphics/draw_graph.h"
#include "media/graphics/graph_frame.h"

namespace varur {
namespace {

// Past this many copies along a side they are far smaller than a pixel, and drawing them would take minutes.
constexpr int kMaxTilesPerSide = 4096;

// A square of copies, large enough to cover the area at any angle.
struct Tiling {
  int count = 0;  // along each side
  PointF first;
  PointF across;
  PointF down;
};

Tiling PlanTiling(const Rect& area, Size tile, Point scroll, double scale, double angle) {
  const RectF bounds = ToFloat(area);
  const SizeF extent{bounds.right - bounds.left, bounds.bottom - bounds.top};
  const float diagonal = std::sqrt(extent.width * extent.width + extent.height * extent.height);
  const double needed = diagonal / (std::min(tile.width, tile.height) * scale) + 2.0;
  if (!(scale > 0 && needed < kMaxTilesPerSide)) return {};
  const int count = static_cast<int>(needed) | 1;

  const auto zoom = static_cast<float>(scale);
  const SinCos<float> turn = SinCosFloat(static_cast<float>(angle));
  const auto start = [&](int offset, int side) {
    const int first = -(offset % side) - side * count / 2;
    return static_cast<float>(first) * zoom;
  };
  const PointF center{bounds.left + extent.width * 0.5f, bounds.top + extent.height * 0.5f};
  return {count, TurnAbout(OnPixelGrid(center), start(scroll.x, tile.width), start(scroll.y, tile.height), turn),
          TurnAbout({}, static_cast<float>(tile.width) * zoom, 0.0f, turn),
          TurnAbout({}, 0.0f, static_cast<float>(tile.height) * zoom, turn)};
}

int DrawTiles(Painter& painter, const GraphDraw& draw, const Tiling& tiling, bool upright) {
  // Every corner comes from this one formula, so that neighbours share theirs exactly and leave no seam.
  const auto corner = [&](int column, int row) {
    const auto [across, down] = ToFloat(Point{column, row});
    return PointF{tiling.first.x + tiling.across.x * across + tiling.down.x * down,
                  tiling.first.y + tiling.across.y * across + tiling.down.y * down};
  };
  for (int row = 0; row < tiling.count; ++row) {
    for (int column = 0; column < tiling.count; ++column) {
      const Quad tile{corner(column, row), corner(column + 1, row), corner(column + 1, row + 1),
                      corner(column, row + 1)};
      if (Intersect(AreaAround(tile, 1), GetDrawClipRect()).Empty()) continue;
      const RectF corners{tile.topLeft.x, tile.topLeft.y, tile.bottomRight.x, tile.bottomRight.y};
      const int result = upright && !draw.graph.IsTexture()
                             ? painter.DrawGraphStretched(draw, corners, Placement::kSubPixel)
                             : painter.DrawGraphQuad(draw, tile);
      if (result < 0) return -1;
    }
  }
  return 0;
}

}  // namespace

int DrawGraphTiledInRect(const Rect& area, Point scroll, double scale, double angle, int graph, bool transparent) {
  WaitWhileInactive();
  const GraphRecord* const record = LookupGraphRecord(graph);
  if (!record) return -1;
  const Rect ordered = Ordered(area);
  const Tiling tiling = PlanTiling(ordered, record->size, scroll, scale, angle);

  const Rect clip = GetDrawClipRect();
  SetDrawClipRect(ClipRectToRect(ordered, clip));
  const int result = RunGraphDraw(
      graph, transparent, [&](const GraphRecord&) { return ordered; },
      [&](Painter& painter, const GraphDraw& draw) { return DrawTiles(painter, draw, tiling, angle == 0); });
  SetDrawClipRect(clip);
  return result;
}

}  // namespace varur
