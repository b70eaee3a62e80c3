// Draws the map's three tile layers in three passes, so that characters can stand between tiles. Each layer of a cell
// is drawn once a frame: in its tile's pass, or later if a layer beneath it had to wait.
#pragma once

#include "runtime/presentation/map/map_draw_context.h"
#include "runtime/presentation/map/tile_frame.h"
#include "runtime/presentation/map/tile_image_layers.h"
#include "runtime/presentation/map/tile_set_layers.h"

namespace kest {

class TilemapRenderer {
 public:
  explicit TilemapRenderer(const MapDrawContext& context) { SetupTileSet(context); }

  // Loads the images of the current map mode and takes up the tile set's flags. Drawing notices a new mode or base
  // image by itself, but no other change.
  void SetupTileSet(const MapDrawContext& context);

  // A frame begins with the ground pass. The pass among the characters is called for one `mapRow` at a time.
  void DrawLayers(const MapDrawContext& context, TilePass pass, int mapRow = -1);

  // Patterns, frames and cells count from 1. Without `perQuarter` the pattern has all four digits and the cell is -1.
  // -1 too where there is no auto-tile.
  int GetTilePart(const MapDrawContext& context, TilePart part, Point halfTiles, int layer, bool perQuarter) const {
    return tileSet_.GetTilePart(context, part, halfTiles, layer, perQuarter);
  }

 private:
  MapMode mode_ = MapMode::kTiles;
  PassTable passes_;
  TileSetLayers tileSet_;
  TileImageLayers tileImages_;
};

}  // namespace kest
