// The ordinary way to draw the tile layers: from the chips and auto-tiles of the map's tile set.
#pragma once

#include <array>
#include <string>

#include "runtime/presentation/map/map_draw_context.h"
#include "runtime/presentation/map/tile_frame.h"

namespace kest {

// What a command can ask about an auto-tile.
enum class TilePart { kPattern, kFrame, kFrameCount, kCell, kCycleLength, kFlagIndex };

class TileSetLayers {
 public:
  // Also gives every chip of the base image an entry in the map's flag table.
  void Load(const MapDrawContext& context);
  bool IsLoadedFor(const TileSetData& tileSet) const { return baseName_ == tileSet.images[0]; }

  // A negative tile is reported and ends the game.
  void Draw(const MapDrawContext& context, const PassTable& passes, TilePass pass, int mapRow);

  int GetTilePart(const MapDrawContext& context, TilePart part, Point halfTiles, int layer, bool perQuarter) const;

  static MapDrawRange VisibleRange(const MapProjection& projection);

 private:
  struct AutoTile {
    GraphicId image;
    int frameCount = 0;
  };

  void LoadBase(const MapDrawContext& context);
  static AutoTile LoadAutoTile(GraphicCache& graphics, const std::string& name);

  void DrawCell(const MapDrawContext& context, const PassTable& passes, TilePass pass, Point cell);
  // Null for the empty tile, and for a value that is no auto-tile.
  const AutoTile* FindAutoTile(int tile) const;
  void DrawAutoTile(const MapDrawContext& context, int tile, Point at) const;
  void DrawPiece(int graph, Point at, int side, bool smooth) const;

  std::string baseName_;
  GraphicId base_;
  std::array<AutoTile, kTileImageSlots> autoTiles_;  // By slot, so the first is unused.
  TileFrame frame_;
  // The map's animation step when the layers were last drawn. Queries answer with it, so a command sees the frame
  // that is on the screen even after the timer has moved on.
  int animationStep_ = 0;
};

}  // namespace kest
