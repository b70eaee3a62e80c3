#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "media/graphics/ring_spans.h"

namespace varur {
namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr Rect kEverything{-100, -100, 100, 100};

Pixels PixelsOf(std::span<const Rect> spans) {
  Pixels pixels;
  for (const Rect& span : spans) {
    for (int x = span.left; x < span.right; ++x) EXPECT_TRUE(pixels.emplace(x, span.top).second) << "drawn twice";
  }
  return pixels;
}

// Holds every pixel between the two ovals, and none that is further beyond either than rounding can take it.
void ExpectRing(const Pixels& pixels, Size outer, Size inner) {
  const auto inside = [](int x, int y, Size radii, int slack) {
    return std::hypot(static_cast<double>(x) / (radii.width + slack),
                      static_cast<double>(y) / (radii.height + slack)) <= 1;
  };
  for (int y = -50; y <= 50; ++y) {
    for (int x = -50; x <= 50; ++x) {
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

TEST(Rings, WithoutRoomForAHoleAreDiscsOrNothing) {
  RingRasteriser rings;
  EXPECT_EQ(PixelsOf(rings.Circle({}, 0, 3, kEverything)), (Pixels{{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}}));
  EXPECT_TRUE(rings.Oval({}, {20, 2}, 5, kEverything).empty());
}

TEST(Rings, MayBeFarLargerThanTheScreen) {
  RingRasteriser rings;
  const auto circle = rings.Circle({100'010, 0}, 100'000, 3, {0, 0, 64, 1});
  EXPECT_EQ(std::vector(circle.begin(), circle.end()), (std::vector<Rect>{{9, 0, 12, 1}, {200'009, 0, 200'012, 1}}));
  EXPECT_EQ(rings.Oval({}, {1'000'000, 2}, 2, {0, 0, 64, 1}).size(), 2u);
}

}  // namespace
}  // namespace varur
