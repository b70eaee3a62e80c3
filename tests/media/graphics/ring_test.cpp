/*
 * Checks the spans of RingRasteriser in two ways. ExpectRing compares them with ideal ellipses,
 * allowing for rounding. The stricter test walks both edges step by step with plain integer
 * arithmetic, collects the edge points per line in a RecordedRing and expects exactly the same set
 * of pixels. The last tests cover rings without room for a hole and rings far larger than the clip
 * area.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "media/graphics/ring_spans.h"

namespace varur {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Wide enough that nothing is cut: the largest ring reaches 40 + 4 from its centre, and the centre
// is off by 3 at most.
constexpr Rect kEverything{-100, -100, 100, 100};

Pixels PixelsOf(std::span<const Rect> spans) {
  Pixels pixels;
  for (const Rect& span : spans) {
    // The right end is exclusive. Only the top line of a span is read, so spans are taken to be
    // one pixel high.
    for (int x = span.left; x < span.right; ++x) EXPECT_TRUE(pixels.emplace(x, span.top).second) << "drawn twice";
  }
  return pixels;
}

// The runs that the records of the rule give: per line the outer and inner x on each side, each kept where it lies
// furthest out or furthest in, then one run from edge to edge or two that leave the hole between the inner ones.
class RecordedRing {
 public:
  explicit RecordedRing(Point center) : center_(center) {}

  void Outer(int dy, int left, int right) { Keep(dy, left, right, false); }
  void Inner(int dy, int left, int right) { Keep(dy, left, right, true); }

  Pixels Draw() const {
    Pixels pixels;
    const auto run = [&](int y, int first, int last) {
      // Here the last pixel is included, unlike the right side of a Rect.
      for (int x = first; x <= last; ++x) pixels.emplace(x, y);
    };
    for (const auto& [y, line] : lines_) {
      // The inner edge pixels belong to the ring: outer -11 to 11 with inner -4 to 4 leaves -3 to
      // 3 empty. Where the inner edges meet or cross, as at the top of the hole, the line is
      // filled from edge to edge.
      if (line.hasInner && line.innerLeft < line.innerRight) {
        run(y, line.outerLeft, line.innerLeft);
        run(y, line.innerRight, line.outerRight);
      } else {
        run(y, line.outerLeft, line.outerRight);
      }
    }
    return pixels;
  }

 private:
  struct Line {
    int outerLeft = 0, outerRight = 0, innerLeft = 0, innerRight = 0;
    bool hasOuter = false, hasInner = false;
  };

  void Keep(int dy, int left, int right, bool inner) {
    // A line is created by its first record. That record has to be taken whatever its values,
    // because the zeros of a new Line are real coordinates; hence the two flags.
    Line& line = lines_[center_.y + dy];
    left += center_.x;
    right += center_.x;
    if (inner) {
      if (!line.hasInner || left > line.innerLeft) line.innerLeft = left;
      if (!line.hasInner || right < line.innerRight) line.innerRight = right;
      line.hasInner = true;
    } else {
      if (!line.hasOuter || left < line.outerLeft) line.outerLeft = left;
      if (!line.hasOuter || right > line.outerRight) line.outerRight = right;
      line.hasOuter = true;
    }
  }

  Point center_;
  std::map<int, Line> lines_;
};

// The midpoint circle of the rule, step by step.
void WalkCircleByTheRule(int radius, auto record) {
  record(0, -radius, radius);
  record(-radius, 0, 0);
  record(radius, 0, 0);
  int y = radius;
  int d = 3 - 2 * radius;
  // This is the loop's step for x = 0, done ahead. Radius 10 starts with d = -17 and enters the
  // loop with -11. The other branch is met only for radii below 2, and the loop then does not run
  // at all.
  if (d < 0) {
    d += 6;
  } else {
    d += 10 - 4 * radius;
    y = radius - 1;
  }
  // One eighth of the circle is walked and mirrored into the rest. For radius 10, d goes -11, -1,
  // 13, so y stays at 10 for x = 1 to 3 and then drops to 9. Repeated records for a line do no
  // harm, as RecordedRing keeps the extreme ones.
  for (int x = 1; y >= x; ++x) {
    for (const int line : {y, -y}) record(line, -x, x);
    for (const int line : {x, -x}) record(line, -y, y);
    if (d < 0) {
      d += 4 * x + 6;
    } else {
      d += 4 * (x - y) + 10;
      --y;
    }
  }
}

// The oval walk of the rule along the longer axis, with its start, its accumulator and its record flag.
void WalkOvalByTheRule(Size radii, bool inner, auto record) {
  const bool wide = radii.width >= radii.height;
  const int major = std::max(radii.width, radii.height);
  const int minor = std::min(radii.width, radii.height);
  // The shorter radius must be above zero, or this divides by zero.
  const int period = major * major / minor;
  int d1 = 3 - 2 * major;
  int d2 = 3 - 4 * major;
  const bool startsOutward = d1 < 0;
  // True only for equal radii, since the period is otherwise at least minor + 2. In that case s
  // starts at 1 and advances with every call of accumulate.
  const int b = period <= minor ? 1 : 0;
  int acc = b ? minor - period : minor;
  int q = major;
  int s = b;
  if (startsOutward) {
    d1 = 5 - 2 * major + 4 * b;
    d2 = 3 - 4 * major + 4 * b;
  } else {
    q = major - 1;
    d1 = 5 - 2 * major + 4 * (b - q);
    d2 = 5 - 4 * major + 4 * (b - q);
  }
  const auto accumulate = [&] {
    // For radii 40 and 15 the period is 106 and acc starts at 15, so the seventh call reaches 120,
    // moves s on by one and leaves 14.
    acc += minor;
    if (acc < period) return false;
    ++s;
    acc -= period;
    return true;
  };
  if (wide) {
    record(0, -major, major);
    bool due = startsOutward ? b != 0 : true;
    while (q > 0) {
      if (due) {
        record(s, -q, q);
        record(-s, -q, q);
        due = false;
      }
      if (d1 < 0) {
        due |= accumulate();
        d1 += 2 + 4 * s;
        d2 += 4 * s;
      } else {
        --q;
        // q only shrinks along the walk, so the first record on a line is already the widest and
        // enough for an outer edge. An inner edge needs the narrowest one, so each drop of q has
        // to be recorded.
        due |= inner;
        if (d2 < 0) {
          // Must stay |= and not become a short-circuiting ||, which would skip accumulate when a
          // record is already due and leave s behind.
          due |= accumulate();
          d1 += 2 + 4 * (s - q);
          d2 += 2 + 4 * (s - q);
        } else {
          d1 -= 4 * q;
          d2 += 2 - 4 * q;
        }
      }
    }
    // Ends the walk with a single centre pixel on the last lines. For an inner edge this makes
    // left and right meet, so that the line is filled.
    record(-s, 0, 0);
    record(s, 0, 0);
  } else {
    while (q >= 0) {
      if (d1 < 0) {
        accumulate();
        d1 += 2 + 4 * s;
        d2 += 4 * s;
      } else {
        // Along the upright axis q is the line, and it is recorded just before q moves on, when s
        // is at its widest for it.
        record(-q, -s, s);
        record(q, -s, s);
        --q;
        if (d2 < 0) {
          accumulate();
          d1 += 2 + 4 * (s - q);
          d2 += 2 + 4 * (s - q);
        } else {
          d1 -= 4 * q;
          d2 += 2 - 4 * q;
        }
      }
    }
  }
}

Pixels CircleByTheRule(Point center, int radius, int thickness) {
  RecordedRing ring(center);
  WalkCircleByTheRule(radius + thickness / 2, [&](int dy, int l, int r) { ring.Outer(dy, l, r); });
  // An even thickness moves the inner edge out by one so that the count comes out right: radius 10
  // and thickness 2 cover 10 and 11, radius 30 and thickness 9 cover 26 to 34.
  WalkCircleByTheRule(radius - thickness / 2 + (thickness % 2 == 0),
                      [&](int dy, int l, int r) { ring.Inner(dy, l, r); });
  return ring.Draw();
}

Pixels OvalByTheRule(Point center, Size radii, int thickness) {
  const int half = thickness / 2;
  const int even = thickness % 2 == 0;
  RecordedRing ring(center);
  WalkOvalByTheRule({radii.width + half, radii.height + half}, false,
                    [&](int dy, int l, int r) { ring.Outer(dy, l, r); });
  WalkOvalByTheRule({radii.width - half + even, radii.height - half + even}, true,
                    [&](int dy, int l, int r) { ring.Inner(dy, l, r); });
  return ring.Draw();
}

// Holds every pixel between the two ovals, and none that is further beyond either than rounding can take it.
void ExpectRing(const Pixels& pixels, Size outer, Size inner) {
  const auto inside = [](int x, int y, Size radii, int slack) {
    return std::hypot(static_cast<double>(x) / (radii.width + slack),
                      static_cast<double>(y) / (radii.height + slack)) <= 1;
  };
  for (int y = -50; y <= 50; ++y) {
    for (int x = -50; x <= 50; ++x) {
      // For a ring only two pixels thick no pixel is needed by this measure, so there the checks
      // along the axis below carry the weight.
      const bool needed = inside(x, y, outer, -1) && !inside(x, y, inner, 1);
      const bool allowed = inside(x, y, outer, 1) && !inside(x, y, inner, -2);
      ASSERT_TRUE(pixels.contains({x, y}) ? allowed : !needed) << x << ", " << y;
    }
  }
  for (const int x : {-outer.width, -inner.width, inner.width, outer.width}) EXPECT_TRUE(pixels.contains({x, 0})) << x;
  for (const int x : {outer.width + 1, inner.width - 1}) EXPECT_FALSE(pixels.contains({x, 0})) << x;
}

TEST(Rings, LieBetweenTheirTwoEdges) {
  RingRasteriser rings;
  ExpectRing(PixelsOf(rings.Circle({}, 10, 2, kEverything)), {11, 11}, {10, 10});
  ExpectRing(PixelsOf(rings.Circle({}, 30, 9, kEverything)), {34, 34}, {26, 26});
  ExpectRing(PixelsOf(rings.Oval({}, {40, 15}, 6, kEverything)), {43, 18}, {38, 13});
  ExpectRing(PixelsOf(rings.Oval({}, {15, 40}, 7, kEverything)), {18, 43}, {12, 37});
}

TEST(Rings, AreThePixelsOfTheirEdgeRecords) {
  RingRasteriser rings;
  const Point center{3, -2};
  for (int thickness = 2; thickness <= 9; ++thickness) {
    for (int radius = 0; radius <= 40; ++radius) {
      EXPECT_EQ(PixelsOf(rings.Circle(center, radius, thickness, kEverything)),
                CircleByTheRule(center, radius, thickness))
          << "radius " << radius << ", thickness " << thickness;
    }
    for (int width = 1; width <= 40; width += 3) {
      for (int height = 1; height <= 40; height += 2) {
        // Without a hole the inner radii can reach zero or less, which the walk cannot take.
        if (!RingRasteriser::OvalHasHole({width, height}, thickness)) continue;
        EXPECT_EQ(PixelsOf(rings.Oval(center, {width, height}, thickness, kEverything)),
                  OvalByTheRule(center, {width, height}, thickness))
            << width << " x " << height << ", thickness " << thickness;
      }
    }
  }
}

TEST(Rings, WithoutRoomForAHoleAreDiscsOrNothing) {
  RingRasteriser rings;
  // The inner radius is -1 here, so its edges cross and a disc of radius 1 remains. An oval
  // without room for a hole gives nothing instead.
  EXPECT_EQ(PixelsOf(rings.Circle({}, 0, 3, kEverything)), (Pixels{{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}}));
  EXPECT_TRUE(rings.Oval({}, {20, 2}, 5, kEverything).empty());
}

TEST(Rings, MayBeFarLargerThanTheScreen) {
  RingRasteriser rings;
  const auto circle = rings.Circle({100'010, 0}, 100'000, 3, {0, 0, 64, 1});
  // The edges lie at 99'999 and 100'001 from the centre. The clip area picks the line, but the
  // second run comes back although it is far to the right of it.
  EXPECT_EQ(std::vector(circle.begin(), circle.end()), (std::vector<Rect>{{9, 0, 12, 1}, {200'009, 0, 200'012, 1}}));
  // The square of this radius does not fit in 32 bits, so the walk above could not serve as a
  // comparison.
  EXPECT_EQ(rings.Oval({}, {1'000'000, 2}, 2, {0, 0, 64, 1}).size(), 2u);
}

}  // namespace
}  // namespace varur
