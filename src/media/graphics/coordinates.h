// Sub-pixel positions and the other small values that drawing calls take.
#pragma once

#include <algorithm>

#include "media/base/geometry.h"

namespace varur {

struct PointF {
  float x = 0;
  float y = 0;

  friend constexpr bool operator==(PointF, PointF) = default;
  friend constexpr PointF operator+(PointF a, PointF b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr PointF operator-(PointF a, PointF b) { return {a.x - b.x, a.y - b.y}; }
};

struct SizeF {
  float width = 0;
  float height = 0;
};

struct RectF {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;

  static constexpr RectF At(PointF origin, SizeF size) {
    return {origin.x, origin.y, origin.x + size.width, origin.y + size.height};
  }
};

// Where the four corners of a graph land, clockwise.
struct Quad {
  PointF topLeft;
  PointF topRight;
  PointF bottomRight;
  PointF bottomLeft;
};

struct Mirror {
  bool x = false;  // left for right
  bool y = false;  // top for bottom
};

// Far outside any target, yet small enough for sums and differences of coordinates to fit an int.
inline constexpr int kMaxCoordinate = 1 << 29;

// Toward zero. Game data can ask for any scale, so huge values and NaN must not reach the conversion.
constexpr int Truncate(float value) {
  constexpr auto kLimit = static_cast<float>(kMaxCoordinate);
  return value > -kLimit ? static_cast<int>(std::min(value, kLimit)) : -kMaxCoordinate;
}
constexpr Point Truncate(PointF p) { return {Truncate(p.x), Truncate(p.y)}; }
constexpr Rect Truncate(const RectF& r) {
  return {Truncate(r.left), Truncate(r.top), Truncate(r.right), Truncate(r.bottom)};
}

constexpr PointF ToFloat(Point p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }
constexpr SizeF ToFloat(Size s) { return {static_cast<float>(s.width), static_cast<float>(s.height)}; }
constexpr RectF ToFloat(const Rect& r) {
  return {static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
          static_cast<float>(r.bottom)};
}

// Always lies inside `clip`; a reversed rectangle, or one outside, comes back with no width or no height.
constexpr Rect ClipRectToRect(const Rect& r, const Rect& clip) {
  return ClampEdges(r.left, r.top, std::max(r.left, r.right), std::max(r.top, r.bottom), clip);
}

}  // namespace varur
