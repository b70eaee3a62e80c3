// Auto-tiles and chips.
#include <algorithm>
#include <cmath>

#include "sample/art/art.h"
#include "sample/art/palette.h"

namespace sample::art {
namespace {

constexpr Size kTileSize{kTile, kTile};

// How far a pixel lies inside the area that the auto-tile covers. Corners are round.
double Depth(Block block, Point at) {
  // Measured from the middle of the pixel, so the halves of a tile mirror each other: the first
  // and the last column both get an x of 0.5.
  constexpr double kHalf = kTile / 2.0;
  const double x = kHalf - std::abs(at.x + 0.5 - kHalf);
  const double y = kHalf - std::abs(at.y + 0.5 - kHalf);
  switch (block) {
    // Counts from the middle of the tile, so the far corner falls below 0. Along the middle row
    // the result comes close to x, which lets the block join a side edge.
    case Block::kOuterCorner: return kHalf - std::hypot(kHalf - x, kHalf - y);
    case Block::kSideEdge: return x;
    case Block::kTopOrBottomEdge: return y;
    case Block::kInnerCorner: return std::min(std::hypot(x, y), kHalf);
    default: return kHalf;
  }
}

// The shader gets the place in the tile and its depth, which `fraying` makes uneven.
Canvas AutoTile(int frames, double fraying, const std::function<Color(Point, double depth, int frame)>& shader) {
  // One column per frame and one row per block, so the order of Block is the order of the rows.
  return {{frames * kTile, static_cast<int>(Block::kCount) * kTile}, [&](Point pixel) {
            const Point at{pixel.x % kTile, pixel.y % kTile};
            const double depth = Depth(static_cast<Block>(pixel.y / kTile), at);
            // The noise goes by the place in the tile and not by the frame, so an edge keeps its
            // shape while the tile moves.
            return shader(at, depth - fraying * Noise(at, {2, 2}, kTileSize, 5), pixel.x / kTile);
          }};
}

// Short upright strokes, a shade lighter at the tip and darker at the root.
Color Blades(Ramp grass, int shade, double density, Point at) {
  // Row -1 wraps to the last row, so a tip at the bottom of one tile has its root at the top of
  // the next. The ramp must have a colour on both sides of shade.
  const auto growsAt = [&](int y) { return Hash(at.x, (y + kTile) % kTile, shade) < density; };
  if (growsAt(at.y)) return Mix(grass[shade], grass[shade + 1], 0.55);
  return growsAt(at.y - 1) ? Mix(grass[shade], grass[shade - 1], 0.6) : grass[shade];
}

// A few copies of a drawing, strewn over a tile.
Canvas Strewn(const Canvas& thing, int count, int seed) {
  Canvas tile(kTileSize);
  const Rect size = thing.Bounds();
  for (int i = 0; i < count; ++i) {
    // Deals the copies out over upright strips: with a count of 3 and a seed of 0 they go to
    // strips 0, 2 and 1.
    const double across = ((i + seed) * 2 % count + Hash(i, 0, seed)) / count;
    const double down = (i + Hash(i, 1, seed) / 2) / count;
    tile.Stamp({static_cast<int>(across * (kTile - size.right)), static_cast<int>(down * (kTile - 3))}, thing);
  }
  return tile;
}

Canvas Tuft(Ramp grass) { return {{"l...l", "m.l.m", ".dmd."}, {{'l', grass[4]}, {'m', grass[2]}, {'d', grass[1]}}}; }

Canvas Flower(Color petal, Ramp grass) {
  return {{".p.", "pyp", ".p.", ".d."}, {{'p', petal}, {'y', kFlame[2]}, {'d', grass[1]}}};
}

Canvas Mushroom() {
  return {{".lc.", "cccb", ".wd."},
          {{'l', kWater[5]}, {'c', kWater[4]}, {'b', kWater[3]}, {'w', kPlaster[1]}, {'d', kShadow}}};
}

Canvas TallGrass(Ramp grass) {
  Canvas tile(kTileSize);
  for (const int root : {8, 12, 16}) {
    // The start is 0, 1 and 0 for the three roots, so the middle row fills the columns between
    // those of the other two.
    for (int x = root / 4 % 2; x < kTile; x += 2) {
      const int height = 4 + static_cast<int>(Hash(x, root) * 5);
      // Dark at the root and light at the tip: a blade 8 high has grass[1] at its foot, where 1 *
      // 4 / 8 is 0, and grass[5] at its top.
      tile.Fill({x, root - height, x + 1, root}, [&](Point at) { return grass[1 + (root - at.y) * 4 / height]; });
    }
  }
  return tile;
}

Canvas Mound(Ramp ramp, double grain) {
  Canvas tile(kTileSize);
  tile.Oval({1, 10, 16, 16}, kShadow);
  for (const Rect lump : {Rect{3, 2, 13, 12}, {7, 6, 15, 14}, {1, 6, 10, 14}}) tile.Ball(lump, ramp, grain);
  return tile.Outlined();
}

Canvas Fence() {
  Canvas tile(kTileSize);
  tile.Fill({0, 13, kTile, 15}, kShadow);
  for (const int y : {4, 9}) {
    tile.Fill({0, y, kTile, y + 1}, kTimber[4]);
    tile.Fill({0, y + 1, kTile, y + 2}, kTimber[2]);
  }
  tile.Fill({6, 1, 9, 14}, [](Point at) { return kTimber[at.y == 1 ? 4 : 9 - at.x]; });
  return tile.Outlined();
}

Canvas Planks() {
  return {kTileSize, [](Point at) {
            if (at.y % 4 == 3) return kTimber[0];
            return Shade(kTimber, (at.y % 4 == 0 ? 0.6 : 0.35) + 0.25 * Hash(at.x / 5, at.y), at);
          }};
}

Canvas Lilies() {
  Canvas tile(kTileSize);
  tile.Ball({1, 3, 9, 8}, kLeaves);
  tile.Ball({8, 9, 15, 13}, kLeaves);
  tile.Stamp({4, 2}, Flower(kBlossom[4], kLeaves));
  return tile;
}

}  // namespace

Canvas Turf(Ramp grass) {
  return AutoTile(1, 1.6, [&](Point at, double depth, int) {
    // Bands from the edge inward: a depth of 0.5 gives the dark rim, 1.5 the lightest grass, 3 the
    // next lightest, and from 4 on come the blades. The ramp needs six colours.
    if (depth < 0) return kClear;
    if (depth < 1) return grass[0];
    return depth < 4 ? grass[depth < 2 ? 5 : 4] : Blades(grass, 3, 0.05, at);
  });
}

Canvas Undergrowth(Ramp grass) {
  return AutoTile(1, 4, [&](Point at, double depth, int) { return depth < 0.5 ? kClear : Blades(grass, 2, 0.08, at); });
}

Canvas Path(Ramp earth) {
  return AutoTile(1, 2.4, [&](Point at, double depth, int) {
    if (depth < 0.6) return depth < -0.4 ? kClear : kShadow;
    // A pebble two pixels wide. The next line puts its dark side in the row below, wrapping at the
    // top of the tile.
    if (Hash(at.x / 2, at.y, 3) < 0.03) return earth[4];
    if (Hash(at.x / 2, (at.y + kTile - 1) % kTile, 3) < 0.03) return earth[2];
    return Shade(earth, std::min(0.3 + depth / 7, 0.75), at);
  });
}

Canvas Water(Ramp bank) {
  constexpr int kFrames = 4;
  return AutoTile(kFrames, 1, [&](Point at, double depth, int frame) {
    constexpr double kLapping[kFrames] = {0, 0.5, 1, 0.5};
    if (depth < 2) return depth < 0 ? kClear : bank[depth < 1 ? 1 : 0];
    if (depth < 2.7 + kLapping[frame]) return kWater[4];
    const int ripple = static_cast<int>(Hash(at.x / 4, at.y, 8) * 44);
    // Values of ripple below 4 are drawn. One with value 1 shows two pixels in frame 0, four
    // bright ones in frame 1, four plain ones in frame 2 and none in frame 3.
    if (ripple < kFrames && (ripple + frame) % kFrames > at.x % 4 / 2) return kWater[3 + (ripple == frame)];
    return Shade(kWater, std::max(0.85 - depth / 12, 0.4), at);
  });
}

Canvas Chips(Ramp grass, Ramp leaves) {
  constexpr int kAcross = 8;
  // kChipCount has to be a multiple of kAcross, since the division drops a row that is not full.
  Canvas sheet({kAcross * kTile, kChipCount / kAcross * kTile});
  const auto put = [&](int chip, const Canvas& tile) {
    sheet.Stamp({chip % kAcross * kTile, chip / kAcross * kTile}, tile);
  };
  for (int chip = kTufts; chip < kFlowers; ++chip) put(chip, Strewn(Tuft(grass), 1 + chip % 2, chip));
  // Fills three chips from kFlowers on, so kMushrooms has to lie at least three further.
  for (int chip = kFlowers; const Color petal : {kCream, kBlossom[4], kBlue[4]}) {
    put(chip, Strewn(Flower(petal, grass), 3, chip));
    ++chip;
  }
  put(kMushrooms, Strewn(Mushroom(), 3, kMushrooms));
  put(kTallGrass, TallGrass(grass));
  put(kShrub, Mound(leaves, 0.35));
  put(kBoulder, Mound(kStone, 0.08));
  put(kFence, Fence());
  put(kPlanks, Planks());
  put(kLilies, Lilies());
  return sheet;
}

}  // namespace sample::art
