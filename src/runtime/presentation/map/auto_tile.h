// An auto-tile's image has a column of five pattern blocks for each frame of its animation, and is cut into quarters
// of a block. Each quarter of a tile copies the same quarter of the block that its digit of the tile value names.
#pragma once

#include <algorithm>

#include "runtime/data/tile_set.h"

namespace kest::auto_tile {

inline constexpr int kPatternBlocks = 5;
inline constexpr int kTimerCountsPerFrame = 20;
// Upper left, upper right, lower left, lower right.
inline constexpr int kQuarters = 4;

constexpr int Digit(int tile, int quarter) {
  constexpr int kPlaces[kQuarters] = {1000, 100, 10, 1};
  const int digits = tile % kAutoTileUnit / kPlaces[quarter];
  return quarter == 0 ? digits : digits % 10;
}

constexpr int AnimationStep(int animationTimer) { return animationTimer / kTimerCountsPerFrame; }

constexpr int Frame(int animationStep, int frameCount) { return animationStep % std::max(frameCount, 1); }

constexpr int QuarterCell(int tile, int quarter, int frame, int cellsAcross) {
  return (2 * Digit(tile, quarter) + quarter / 2) * cellsAcross + 2 * frame + quarter % 2;
}

}  // namespace kest::auto_tile
