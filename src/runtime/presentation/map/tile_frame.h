// One frame's drawing of the tile layers: which cells are in view, and how far up each has been drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "media/base/numeric.h"
#include "runtime/presentation/map/projection.h"
#include "runtime/world/map.h"

namespace kest {

// The passes of a frame, in order. Characters are drawn between the rows of the second.
enum class TilePass : std::uint8_t { kGround, kAmongCharacters, kAboveCharacters };

// The pass that draws each kind of tile.
class PassTable {
 public:
  PassTable() = default;
  explicit PassTable(const TileSetData& tileSet);

  bool WaitsBeyond(TilePass pass, int flagIndex) const {
    return static_cast<std::size_t>(flagIndex) < passes_.size() && pass < passes_[flagIndex];
  }

 private:
  std::vector<TilePass> passes_;
};

// In cells, counted from the one at the screen's upper left corner.
using MapDrawRange = varur::Rect;

// The cells that a zoomed view shows, at most 149 across and down. `extraRowsAbove` are for images that hang down into
// the view.
MapDrawRange ZoomedDrawRange(const MapProjection& projection, int extraRowsAbove);

enum class TileOutcome {
  kDone,   // Drawn, or there is nothing to draw.
  kWaits,  // For a later pass, and so do the layers above it.
};

class TileFrame {
 public:
  // `scroll` is in game pixels. The pass among the characters may also draw the rows just outside the range.
  void Begin(const MapDrawRange& range, Point scroll, const MapProjection& projection);

  const MapDrawRange& Range() const { return range_; }
  const MapProjection& Projection() const { return projection_; }

  // The tile of the map that a cell shows, before it is wrapped round the map's edges.
  Point TileOf(Point cell) const { return firstTile_ + cell; }
  // In game pixels.
  Point PositionOf(Point cell) const { return {cell.x * chip_ - intoTile_.x, cell.y * chip_ - intoTile_.y}; }

  // Calls `drawRow(row)` for each row of cells that the pass covers and the map has. The pass among the characters
  // covers only `soleMapRow`.
  template <typename DrawRow>
  void ForEachRow(const Game_Map& map, TilePass pass, int soleMapRow, const DrawRow& drawRow) const {
    const int soleRow = soleMapRow - firstTile_.y;
    const bool sole = pass == TilePass::kAmongCharacters;
    if (drawnLayers_.empty() || (sole && (soleRow < range_.top - 1 || soleRow > range_.bottom))) return;
    for (int row = sole ? soleRow : range_.top; row < (sole ? soleRow + 1 : range_.bottom); ++row) {
      const int mapRow = firstTile_.y + row;
      if (map.LoopsY() || (mapRow >= 0 && mapRow < map.GetHeight())) drawRow(row);
    }
  }

  // Offers the cell's layers that are still to be drawn, from the lowest, to `drawTile(tile, layer) -> TileOutcome`.
  template <typename DrawTile>
  void DrawCell(const TileLayers& layers, Point cell, const DrawTile& drawTile) {
    std::uint8_t& drawn = drawnLayers_[(cell.y - range_.top + 1) * range_.Width() + cell.x - range_.left];
    if (drawn == TileLayers::kLayers) return;
    const int x = varur::Modulo(firstTile_.x + cell.x, layers.Width());
    const int y = varur::Modulo(firstTile_.y + cell.y, layers.Height());
    for (; drawn < TileLayers::kLayers; ++drawn) {
      if (drawTile(layers.At(drawn, x, y), drawn) == TileOutcome::kWaits) return;
    }
  }

 private:
  MapDrawRange range_;
  MapProjection projection_;
  int chip_ = 1;
  Point firstTile_;
  Point intoTile_;
  std::vector<std::uint8_t> drawnLayers_;  // By cell, with a spare row above the range and one below.
};

}  // namespace kest
