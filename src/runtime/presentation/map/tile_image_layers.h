// The other way to draw the tile layers: each kind of tile with a picture of its own, of any size, that the game's
// events have chosen.
#pragma once

#include <optional>
#include <vector>

#include "runtime/presentation/map/map_draw_context.h"
#include "runtime/presentation/map/tile_frame.h"

namespace kest {

class TileImageLayers {
 public:
  void Load(const MapDrawContext& context);
  void Draw(const MapDrawContext& context, const PassTable& passes, TilePass pass, int mapRow);

  // Follows the zoom, and reaches well above the screen. The zoom is above 0.
  static MapDrawRange VisibleRange(const MapProjection& projection);

 private:
  // What the lists of occupied columns were made for.
  struct Survey {
    Point firstTile;
    MapDrawRange range;
    unsigned tileRevision = 0;

    friend bool operator==(const Survey&, const Survey&) = default;
  };

  void FindOccupiedColumns(const Game_Map& map);
  TileOutcome DrawTile(const MapDrawContext& context, const PassTable& passes, TilePass pass, int tile, Point at) const;

  std::vector<GraphicId> images_;  // Beside the screen state's table.
  TileFrame frame_;
  // For each row of the frame, the columns that are not empty: a view that is zoomed out has 20,000 cells.
  std::vector<std::vector<int>> occupiedColumns_;
  std::optional<Survey> surveyed_;
};

}  // namespace kest
