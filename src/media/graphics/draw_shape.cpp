/*
 * Draws rectangles, lines, round shapes and triangles by handing RunDraw two functions: one that
 * gives the area the shape may touch, and one that draws it with the Painter. RunShapeDraw is the
 * common way in, and reports success without drawing when ReadyToDraw says no. Thick lines turn
 * into rectangles or quadrangles, and rings into spans cut to the clip rectangle. The rings share
 * one rasteriser, whose memory lasts from draw to draw until ReleaseShapeDrawMemory.
 */
#include "media/graphics/draw_shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "media/graphics/draw_frame.h"
#include "media/graphics/ring_spans.h"
#include "media/raster/draw.h"

namespace varur {
namespace {

RingRasteriser rings;

int RunShapeDraw(auto area, auto draw) { return ReadyToDraw() ? RunDraw(GetDrawState().backend, area, draw) : 0; }

// Round shapes are walked pixel by pixel however little of them shows, so absurd ones are left out.
bool WithinReach(std::initializer_list<int> values) {
  return std::ranges::all_of(values,
                             [](int value) { return value >= -raster::kMaxReach && value <= raster::kMaxReach; });
}

int DrawRoundShape(Point center, Size radii, int thickness, auto draw) {
  // Comes before the margin is computed, since std::abs cannot represent the result for the lowest
  // int. A shape out of reach counts as drawn and returns 0.
  if (!WithinReach({center.x, center.y, radii.width, radii.height, thickness})) return 0;
  // One pixel around the radii, and a thick ring's outer half as well.
  const auto area = [&] {
    // A circle of radius 10 and thickness 5 gets a margin of 5 / 2 + 1 = 3, so its area reaches 13
    // pixels from the centre.
    const int margin = (thickness == 1 ? 0 : std::abs(thickness) / 2) + 1;
    const Point reach{radii.width + margin, radii.height + margin};
    return Rect{center.x - reach.x, center.y - reach.y, center.x + reach.x, center.y + reach.y};
  };
  return RunShapeDraw(area, draw);
}

int DrawThickLineShape(PointF from, PointF to, ColorCode color, int thickness) {
  const int wholeHalf = thickness / 2;
  const auto half = static_cast<float>(wholeHalf);
  // An odd thickness has a middle pixel, so an upright or level line becomes an exact rectangle.
  // With thickness 3 at x = 10 it runs from 9 to 12, the extra 1 making up for the middle column.
  // Even thicknesses take the quadrangle below.
  if (thickness % 2 != 0 && from.x == to.x) {
    return FillRectangleShape(Truncate(RectF{from.x - half, from.y, to.x + half + 1, to.y}), color);
  }
  if (thickness % 2 != 0 && from.y == to.y) {
    return FillRectangleShape(Truncate(RectF{from.x, from.y - half, to.x, to.y + half + 1}), color);
  }
  // Equal points with an odd thickness have already left through the upright case; for an even one
  // this prevents a division by a length of 0.
  if (from == to) return 0;

  // The line's direction turned by a right angle, with the line's own length. From (0, 0) to (30,
  // 40) with thickness 2 it is (40, -30), the length is 50 and `side` is (0.8, -0.6), half the
  // thickness long.
  const PointF normal{to.y - from.y, from.x - to.x};
  const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y);
  const auto width = static_cast<float>(thickness);
  const PointF side{normal.x * width * 0.5f / length, normal.y * width * 0.5f / length};
  // The corners go round the outline, along one side and back along the other.
  const Quad quad{from + side, to + side, to - side, from - side};
  return RunShapeDraw([&] { return AreaAround(quad, 1); },
                      [&](Painter& painter) { return painter.FillQuadrangle(quad, color); });
}

}  // namespace

int DrawRectangleShape(const Rect& rect, ColorCode color, bool fill) {
  return fill ? FillRectangleShape(rect, color) : OutlineRectangleShape(rect, color);
}

int FillRectangleShape(const Rect& rect, ColorCode color) {
  // The corners may come reversed: the area is put in order, while the painter gets the rectangle
  // as given.
  return RunShapeDraw([&] { return Ordered(rect); },
                      [&](Painter& painter) { return painter.FillRectangle(rect, color); });
}

int OutlineRectangleShape(const Rect& rect, ColorCode color) {
  return RunShapeDraw([&] { return rect; }, [&](Painter& painter) { return painter.OutlineRectangle(rect, color); });
}

int DrawLineShape(Point from, Point to, ColorCode color, int thickness) {
  if (thickness > 1) return DrawThickLineShape(ToFloat(from), ToFloat(to), color, thickness);
  const auto area = [&] {
    const auto [left, right] = std::minmax(from.x, to.x);
    const auto [top, bottom] = std::minmax(from.y, to.y);
    const auto edge = [](std::int64_t value) {
      return static_cast<int>(std::clamp<std::int64_t>(value, -kMaxCoordinate, kMaxCoordinate));
    };
    // Widened to 64 bits so that the sums below cannot overflow near the limits of int; `edge`
    // then brings them back into the coordinate range. A line from x = 10 to 20 with thickness 1
    // gets an area from 9 to 22.
    const std::int64_t t = thickness;
    return Rect{edge(left - t), edge(top - t), edge(right + t + 1), edge(bottom + t + 1)};
  };
  return RunShapeDraw(area, [&](Painter& painter) { return painter.DrawLine(from, to, color); });
}

int DrawCircleShape(Point center, int radius, ColorCode color, bool fill, int thickness) {
  // A radius of 0 goes on to the painter, whereas an oval needs both radii above 0.
  if (radius < 0) return 0;
  return DrawRoundShape(center, {radius, radius}, thickness, [&](Painter& painter) {
    if (thickness == 1) return painter.DrawCircle(center, radius, color, fill);
    // A thickness of 0 or less depends on the painter, so it can be refused only in here, where
    // the painter is known.
    if (thickness < 2 && !painter.DrawsThinRings()) return -1;
    return painter.FillSpans(rings.Circle(center, radius, thickness, GetDrawClipRect()), color);
  });
}

int DrawOvalShape(Point center, int radiusX, int radiusY, ColorCode color, bool fill, int thickness) {
  if (radiusX <= 0 || radiusY <= 0) return 0;
  const Size radii{radiusX, radiusY};
  return DrawRoundShape(center, radii, thickness, [&](Painter& painter) {
    if (thickness == 1) return painter.DrawOval(center, radii, color, fill);
    // Checked before the spans are built; a refusal reaches the caller as a failed draw, not as an
    // empty one.
    if ((thickness < 2 && !painter.DrawsThinRings()) || !RingRasteriser::OvalHasHole(radii, thickness)) return -1;
    return painter.FillSpans(rings.Oval(center, radii, thickness, GetDrawClipRect()), color);
  });
}

int DrawTriangleShape(Point a, Point b, Point c, ColorCode color, int fill) {
  constexpr int kLowStart = 0xFFFFFF;
  // The software renderer fills only for exactly 1.
  const bool filled = GetDrawState().backend ? fill != 0 : fill == 1;
  return RunShapeDraw([&] { return TruncatedBounds({ToFloat(a), ToFloat(b), ToFloat(c)}, kLowStart); },
                      [&](Painter& painter) { return painter.DrawTriangle(a, b, c, color, filled); });
}

void ReleaseShapeDrawMemory() { rings.Release(); }

}  // namespace varur
