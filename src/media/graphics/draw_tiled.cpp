// The call of draw_graph.h that fills a rectangle with copies of a graph.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "media/graphics/draw_frame.h"
#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/graph_frame.h"

namespace varur {
namespace {

// Copies beyond this many within the clip rectangle are smaller than a pixel: drawing them would take minutes and
// show nothing that fewer would not.
constexpr std::int64_t kMaxVisibleTiles = std::int64_t{1} << 22;

// The centre of an area of odd size lies between pixels. A device would then sample copies of whole sizes on the
// edges between their texels, and lose and double some; it also takes corners as they come, where a device's pixel
// grid may lie half a pixel off. The centre goes onto the grid, where software's truncated corners put the copies.
PointF CenterOnPixelGrid(PointF center) {
  if (!GetDrawState().backend) return center;
  return OnPixelGrid({std::floor(center.x), std::floor(center.y)});
}

// A square of copies, large enough to cover the area at any angle.
struct Tiling {
  std::int64_t count = 0;  // along each side
  PointF first;
  PointF across;
  PointF down;
};

Tiling PlanTiling(const Rect& area, Size tile, Point scroll, double scale, double angle) {
  const RectF bounds = ToFloat(area);
  const SizeF extent{bounds.right - bounds.left, bounds.bottom - bounds.top};
  const float diagonal = std::sqrt(extent.width * extent.width + extent.height * extent.height);
  // Copies of no size, or turned inside out, are not drawn.
  if (!(scale > 0)) return {};
  const double needed = diagonal / (std::min(tile.width, tile.height) * scale) + 2.0;
  // Beyond this the positions below would overflow; such copies are far smaller than a pixel.
  if (!(needed < 0x1p40)) return {};
  const std::int64_t count = static_cast<std::int64_t>(needed) | 1;

  const auto zoom = static_cast<float>(scale);
  const SinCos<float> turn = SinCosFloat(static_cast<float>(angle));
  const auto start = [&](int offset, int side) {
    const std::int64_t first = -(offset % side) - side * count / 2;
    return static_cast<float>(first) * zoom;
  };
  const PointF center{bounds.left + extent.width * 0.5f, bounds.top + extent.height * 0.5f};
  return {count, TurnAbout(CenterOnPixelGrid(center), start(scroll.x, tile.width), start(scroll.y, tile.height), turn),
          TurnAbout({}, static_cast<float>(tile.width) * zoom, 0.0f, turn),
          TurnAbout({}, 0.0f, static_cast<float>(tile.height) * zoom, turn)};
}

// The columns and rows of the copies that can reach into `clip`; copies outside it would draw nothing.
struct TileRange {
  std::int64_t firstColumn = 0;
  std::int64_t endColumn = 0;
  std::int64_t firstRow = 0;
  std::int64_t endRow = 0;
};

TileRange VisibleTiles(const Tiling& tiling, const Rect& clip) {
  const double determinant = double{tiling.across.x} * tiling.down.y - double{tiling.down.x} * tiling.across.y;
  if (!std::isfinite(determinant) || determinant == 0) return {};
  double columns[2] = {INFINITY, -INFINITY};
  double rows[2] = {INFINITY, -INFINITY};
  const RectF corners = ToFloat(clip);
  for (const PointF corner : std::array<PointF, 4>{{{corners.left, corners.top},
                                                    {corners.right, corners.top},
                                                    {corners.left, corners.bottom},
                                                    {corners.right, corners.bottom}}}) {
    const double dx = double{corner.x} - tiling.first.x;
    const double dy = double{corner.y} - tiling.first.y;
    const double column = (dx * tiling.down.y - dy * tiling.down.x) / determinant;
    const double row = (dy * tiling.across.x - dx * tiling.across.y) / determinant;
    columns[0] = std::min(columns[0], column);
    columns[1] = std::max(columns[1], column);
    rows[0] = std::min(rows[0], row);
    rows[1] = std::max(rows[1], row);
  }
  // A copy reaches a pixel or so past its corners once rounded; one more on each side covers that.
  const auto index = [&](double value, double margin) {
    return static_cast<std::int64_t>(std::clamp(std::floor(value + margin), 0.0, static_cast<double>(tiling.count)));
  };
  return {index(columns[0], -1), index(columns[1], 2), index(rows[0], -1), index(rows[1], 2)};
}

void DrawTiles(Painter& painter, const GraphDraw& draw, const Tiling& tiling, bool upright) {
  const TileRange range = VisibleTiles(tiling, GetDrawClipRect());
  const std::int64_t columns = range.endColumn - range.firstColumn;
  const std::int64_t rows = range.endRow - range.firstRow;
  if (columns > kMaxVisibleTiles || rows > kMaxVisibleTiles || columns * rows > kMaxVisibleTiles) return;
  // Every corner comes from this one formula, so that neighbours share theirs exactly and leave no seam.
  const auto corner = [&](std::int64_t column, std::int64_t row) {
    const auto across = static_cast<float>(column);
    const auto down = static_cast<float>(row);
    return PointF{tiling.first.x + tiling.across.x * across + tiling.down.x * down,
                  tiling.first.y + tiling.across.y * across + tiling.down.y * down};
  };
  for (std::int64_t row = range.firstRow; row < range.endRow; ++row) {
    for (std::int64_t column = range.firstColumn; column < range.endColumn; ++column) {
      const Quad tile{corner(column, row), corner(column + 1, row), corner(column + 1, row + 1),
                      corner(column, row + 1)};
      if (Intersect(AreaAround(tile, 1), GetDrawClipRect()).Empty()) continue;
      const RectF corners{tile.topLeft.x, tile.topLeft.y, tile.bottomRight.x, tile.bottomRight.y};
      // A copy that fails leaves a gap; the others are still worth drawing.
      if (upright && !draw.graph.IsTexture()) {
        painter.DrawGraphStretched(draw, corners, Placement::kSubPixel);
      } else {
        painter.DrawGraphQuad(draw, tile);
      }
    }
  }
}

void SetTilingClip(const Rect& clip, bool hardware) {
  SetDrawClipRect(clip);
  if (hardware && !GetDrawState().transforms.in2D) Set2DTransform();
}

}  // namespace

// The area replaces the clip rectangle while the copies are drawn, so they cover it even where the earlier clip
// rectangle did not reach. The blend graph is not held to the graph's size here, and a movie keeps its frame.
int DrawGraphTiledInRect(const Rect& area, Point scroll, double scale, double angle, int graph, bool transparent) {
  WaitWhileInactive();
  const GraphRecord* const record = LookupGraphRecord(graph);
  if (!record) return -1;
  const Rect ordered = Ordered(area);
  if (ordered.Empty()) return 0;
  const int blendHandle = GetDrawState().blendGraph;
  const GraphDraw draw{*record, blendHandle > 0 ? LookupGraphRecord(blendHandle) : nullptr, transparent};
  const Tiling tiling = PlanTiling(ordered, record->size, scroll, scale, angle);
  const bool hardware = record->IsTexture();

  const Rect clip = GetDrawClipRect();
  SetTilingClip(ordered, hardware);
  RunDraw(
      hardware, [&] { return ordered; },
      [&](Painter& painter) {
        DrawTiles(painter, draw, tiling, angle == 0);
        return 0;
      });
  SetTilingClip(clip, hardware);
  return 0;
}

}  // namespace varur
