/*
 * Draws the tile layers with one image for each kind of tile. Load keeps an image beside each
 * entry of the screen state's table. The ground pass of Draw then fixes the range, scroll and zoom
 * of the frame and brings the lists of occupied columns up to date; the later passes reuse all of
 * it, so a frame has to start with that pass. For each tile of a listed cell, DrawTile answers
 * whether it is finished or has to wait for a later pass.
 */
#include "runtime/presentation/map/tile_image_layers.h"

#include <algorithm>

#include "media/graphics/draw_graph.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

// An image hangs down from its tile's position, so a tall one that starts above the screen can
// still reach into it.
constexpr int kExtraRowsAbove = 10;

// Every pattern of the empty auto-tile counts as empty when looking for columns with something to draw, but only these
// two are left undrawn: the others show the image of the empty tile's index, if it has one.
constexpr int kEmptyTileOfCorners = kEmptyTile + 4444;
bool IsEmptyTile(int tile) { return tile / kAutoTileUnit == kEmptyTile / kAutoTileUnit; }
bool IsUndrawnTile(int tile) { return tile == kEmptyTile || tile == kEmptyTileOfCorners; }

bool IsOccupied(const TileLayers& layers, Point tile) {
  // Wrapping keeps the lookup inside the layers for cells that lie beyond the map's edges.
  const int x = varur::Modulo(tile.x, layers.Width());
  const int y = varur::Modulo(tile.y, layers.Height());
  for (int layer = 0; layer < TileLayers::kLayers; ++layer) {
    if (!IsEmptyTile(layers.At(layer, x, y))) return true;
  }
  return false;
}

// Each axis is limited by itself, so that an extreme offset cannot push the sums in DrawTile out
// of range.
Point BoundedOffset(Point offset) {
  const auto bounded = [](int pixels) {
    return std::clamp(pixels, -Game_Map::kFarthestPixel, Game_Map::kFarthestPixel);
  };
  return {bounded(offset.x), bounded(offset.y)};
}

}  // namespace

void TileImageLayers::Load(const MapDrawContext& context) {
  std::vector<TileImage>& table = context.screen.tileImages;
  images_.clear();
  for (std::size_t i = 0; i < table.size(); ++i) {
    // A count below 1 is taken as one frame, the same floor that DrawTile uses.
    const CellCounts frames = {1, std::max(table[i].frameCount, 1)};
    images_.push_back(context.graphics.LoadGraphic(table[i].file, frames));
    if (const DividedGraphic* image = context.graphics.Find(images_.back())) table[i].frameSize = image->CellSize();
  }
}

MapDrawRange TileImageLayers::VisibleRange(const MapProjection& projection) {
  return ZoomedDrawRange(projection, kExtraRowsAbove);
}

void TileImageLayers::FindOccupiedColumns(const Game_Map& map) {
  const MapDrawRange& range = frame_.Range();
  // Scrolling within one tile changes none of these three, so the lists stay valid and the scan is
  // skipped.
  const Survey survey = {frame_.TileOf({}), range, map.TileRevision()};
  if (surveyed_ == survey) return;
  surveyed_ = survey;

  // There is one more row at either end: a range from -10 to 20 gets 32 lists, for rows -11 to 20.
  occupiedColumns_.resize(range.Empty() ? 0 : range.Height() + 2);
  int row = range.top - 1;
  for (std::vector<int>& columns : occupiedColumns_) {
    columns.clear();
    // The first column of a row is always looked at.
    for (int column = range.left; column < range.right; ++column) {
      if (column == range.left || IsOccupied(map.Layers(), frame_.TileOf({column, row}))) columns.push_back(column);
    }
    ++row;
  }
}

void TileImageLayers::Draw(const MapDrawContext& context, const PassTable& passes, TilePass pass, int mapRow) {
  const Game_Map& map = context.map;
  if (pass == TilePass::kGround) {
    const MapProjection projection(map.zoom);
    frame_.Begin(VisibleRange(projection), Point{map.scroll.x / 4, map.scroll.y / 4} - map.pixelOffset, projection);
    FindOccupiedColumns(map);
  }
  frame_.ForEachRow(map, pass, mapRow, [&](int row) {
    // List 0 belongs to the row above the range, hence the 1. A row outside the surveyed ones
    // would index past the lists.
    for (const int column : occupiedColumns_[row - frame_.Range().top + 1]) {
      frame_.DrawCell(map.Layers(), {column, row}, [&](int tile, int) {
        return DrawTile(context, passes, pass, tile, frame_.PositionOf({column, row}));
      });
    }
  });
}

TileOutcome TileImageLayers::DrawTile(const MapDrawContext& context, const PassTable& passes, TilePass pass, int tile,
                                      Point at) const {
  if (tile < 0 || IsUndrawnTile(tile)) return TileOutcome::kDone;
  const std::vector<TileImage>& table = context.screen.tileImages;
  const auto index = static_cast<std::size_t>(FlagIndexOf(tile)) + 1;
  // The table can change length after Load, so the index has to fit both.
  const bool listed = index < images_.size() && index < table.size();
  const DividedGraphic* const image = listed ? context.graphics.Find(images_[index]) : nullptr;
  if (!image) return TileOutcome::kDone;
  // Asked only once there is an image, so a tile with nothing to draw does not hold back the
  // layers above it.
  if (passes.WaitsBeyond(pass, FlagIndexOf(tile))) return TileOutcome::kWaits;

  const TileImage& settings = table[index];
  // With the timer at 50, a span of 10 and 3 frames, this is 5 % 3, frame 2. The floors of 1
  // prevent a division by zero.
  const int frame = context.map.animationTimer / std::max(settings.frameSpan, 1) % std::max(settings.frameCount, 1);
  const Point offset = BoundedOffset(settings.offset);
  const MapProjection& projection = frame_.Projection();
  if (projection.IsIdentity()) {
    varur::DrawGraphAt(at + offset, image->Cell(frame), true);
  } else {
    // The offset counts in drawn pixels.
    const varur::Rect scaled = projection.Scaled(varur::Rect::At(at, image->CellSize()));
    varur::DrawGraphStretchedF(projection.ZoomedExactly(varur::Rect::At(scaled.Origin() + offset, scaled.Extent())),
                               image->Cell(frame), true);
  }
  return TileOutcome::kDone;
}

}  // namespace kest
