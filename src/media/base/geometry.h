// Whole-pixel points, sizes and rectangles.
#pragma once

#include <algorithm>
#include <cstdint>

namespace varur {

struct Point {
  int x = 0;
  int y = 0;

  friend constexpr bool operator==(Point, Point) = default;
  friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
};

struct Size {
  int width = 0;
  int height = 0;

  friend constexpr bool operator==(Size, Size) = default;
};

// The right and bottom edges are outside the rectangle.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  static constexpr Rect At(Point origin, Size size) {
    return {origin.x, origin.y, origin.x + size.width, origin.y + size.height};
  }

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr Point Origin() const { return {left, top}; }
  constexpr Size Extent() const { return {Width(), Height()}; }
  constexpr bool Empty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  constexpr bool Contains(const Rect& r) const {
    return r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom;
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// With reversed edges exchanged.
constexpr Rect Ordered(const Rect& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

// Empty, though not necessarily all zero, when the two do not meet.
constexpr Rect Intersect(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// The part of `bounds`, which must be ordered, between edges that need not fit in an int.
constexpr Rect ClampEdges(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                          const Rect& bounds) {
  const auto clamp = [](std::int64_t edge, std::int64_t low, std::int64_t high) {
    return static_cast<int>(std::clamp(edge, low, high));
  };
  return {clamp(left, bounds.left, bounds.right), clamp(top, bounds.top, bounds.bottom),
          clamp(right, bounds.left, bounds.right), clamp(bottom, bounds.top, bounds.bottom)};
}

}  // namespace varur
