// Filled rectangles and lines.
#include <algorithm>
#include <cmath>
#include <utility>

#include "media/raster/draw.h"
#include "media/raster/painter.h"

namespace varur::raster {
namespace {

bool BoxMisses(const Rect& area, Point from, Point to) {
  const Rect box = Ordered({from.x, from.y, to.x, to.y});
  return box.left >= area.right || box.top >= area.bottom || box.right < area.left || box.bottom < area.top;
}

// Whether the area's pixels all lie to one side of the line, as when it passes outside a corner.
bool PassesBy(const Rect& area, Point from, Point to) {
  const double dx = static_cast<double>(to.x) - from.x;
  const double dy = static_cast<double>(to.y) - from.y;
  // Coordinates name the centres of pixels, so the area's outline lies half a pixel before its edges.
  const auto side = [&](int x, int y) { return dx * (y - 0.5 - from.y) - dy * (x - 0.5 - from.x); };
  const auto [low, high] = std::minmax({side(area.left, area.top), side(area.right, area.top),
                                        side(area.left, area.bottom), side(area.right, area.bottom)});
  return low >= 0 || high <= 0;
}

// Slides points along a line toward the draw area.
class LineClipper {
 public:
  LineClipper(Point from, Point to) {
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    yPerX_ = dx == 0 ? 0 : dy / dx;
    xPerY_ = dy == 0 ? 0 : dx / dy;
    yAtZero_ = from.y - from.x * yPerX_;
    xAtZero_ = from.x - from.y * xPerY_;
  }

  // A point outside the area stops `margin` pixels short of it.
  Point Slide(Point point, const Rect& area, int margin) const {
    const auto clampX = [&](double x) { return std::clamp<double>(x, area.left - margin, area.right - 1 + margin); };
    const auto clampY = [&](double y) { return std::clamp<double>(y, area.top - margin, area.bottom - 1 + margin); };
    double x = point.x;
    double y = point.y;
    if (x < area.left || x >= area.right) {
      x = clampX(x);
      y = std::trunc(x * yPerX_ + yAtZero_);
    }
    if (y < area.top || y >= area.bottom) {
      y = clampY(y);
      x = clampX(y * xPerY_ + xAtZero_);
    }
    return {static_cast<int>(x), static_cast<int>(y)};
  }

 private:
  double yPerX_;
  double xPerY_;
  double yAtZero_;
  double xAtZero_;
};

void Walk(const SolidPainter& painter, Point at, Point end) {
  int major = std::abs(end.x - at.x);
  int minor = std::abs(end.y - at.y);
  Point majorStep{end.x < at.x ? -1 : 1, 0};
  Point minorStep{0, end.y < at.y ? -1 : 1};
  if (major < minor) {
    std::swap(major, minor);
    std::swap(majorStep, minorStep);
  }

  const auto advance = [&at](Point step) { at = {at.x + step.x, at.y + step.y}; };
  int error = major / 2;
  for (int i = 0; i < major; ++i) {
    painter.Plot(at);
    advance(majorStep);
    error += minor;
    if (error >= major) {
      advance(minorStep);
      error -= major;
    }
  }
}

}  // namespace

void FillRect(MemImg& target, const MemImgDrawState& state, const Rect& rect, std::uint32_t color) {
  const auto painter = SolidPainter::Make(target, state, color);
  if (!painter || target.Layout().alpha) return;
  const Rect visible = Intersect(Ordered(rect), painter->Area());
  if (visible.Empty()) return;
  for (int y = visible.top; y < visible.bottom; ++y) painter->Fill({y, visible.left, visible.right});
}

void Line(MemImg& target, const MemImgDrawState& state, Point from, Point to, std::uint32_t color) {
  const auto painter = SolidPainter::Make(target, state, color);
  if (!painter) return;
  const Rect& area = painter->Area();
  if (BoxMisses(area, from, to) || PassesBy(area, from, to)) return;

  // The end pixel is not drawn, so it may stay one step outside.
  const LineClipper clipper(from, to);
  Walk(*painter, clipper.Slide(from, area, 0), clipper.Slide(to, area, 1));
}

void LineList(MemImg& target, const MemImgDrawState& state, std::span<const LineRecord> lines) {
  for (const LineRecord& line : lines) Line(target, state, line.from, line.to, line.color);
}

}  // namespace varur::raster
