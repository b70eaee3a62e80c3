// The current map: its tiles and tile set, its events, and the view onto it.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "runtime/data/map_data.h"
#include "runtime/data/tile_set.h"
#include "runtime/world/map_event.h"
#include "runtime/world/world_context.h"

namespace kest {

struct MapZoom {
  static constexpr int kLargestPercent = 10'000;

  bool Active() const { return percent != 100; }
  // The first tile row in view, counted from the first that is in view without zoom. Never above -1.
  int TopRow() const;

  int percent = 100;
  Point center;  // In game pixels.
};

class Game_Map {
 public:
  static constexpr int kNone = -1;
  static constexpr int kFarthestPixel = 1'000'000;  // Of the pixel offset and the zoom's centre.
  // The timer wraps here: at a multiple of the cycle of every auto-tile with up to 16 frames.
  static constexpr int kAnimationPeriod = 20 * 720'720;

  // Loads a map and builds its events. A failure is reported and changes nothing.
  bool Setup(const WorldContext& context, int mapId);
  // A save holds the changes to the tiles, not the layers: this reads them from the map's file again. A failure is
  // reported and changes nothing.
  bool ReloadTileLayers(const GameData& data);
  void PlayMapMusic(WorldHost& host) const;

  int Id() const { return id_; }
  const MapHeader& Header() const { return header_; }
  const TileLayers& Layers() const { return layers_; }
  // In tiles; 0 while no map is loaded.
  int GetWidth() const { return layers_.Width(); }
  int GetHeight() const { return layers_.Height(); }
  bool LoopsX() const { return header_.loopsX; }
  bool LoopsY() const { return header_.loopsY; }

  // The flag index of the tile at a half-tile position, which is taken modulo the map's size.
  int GetTileAt(int x, int y, int layer) const;
  // In whole tiles. False for a place outside the map or a negative tile.
  bool SetTile(int layer, int x, int y, int tile);
  // Changes whenever the layers do.
  unsigned TileRevision() const { return tileRevision_; }

  // The rest of these take half tiles, and go round the edges of a map that loops.
  Point Wrap(Point position) const;
  Point Offset(Point from, Point to) const;
  // Whether a character there lies within the map, and whether the tiles let it stand there too.
  bool IsInside(Point position) const;
  bool IsPassable(Point position) const;
  bool Overlap(Point first, Point second) const;

  // The screen position of a point of the map, both in game pixels. On a looping map, its copy nearest to the view.
  Point ToScreen(Point mapPixels) const;

  // Scrolls the character to the middle of the screen plus `offset`, as far as the map's edges allow.
  void CenterOn(const Game_Character& character, Point offset);

  // Null when there is none.
  Game_Event* FindEvent(int eventId);

  friend void Visit(SaveBuffer& buffer, Game_Map& map);

  TileSetData tileSet;
  std::vector<Game_Event> events;  // By rising id.
  Point scroll;                    // In quarter pixels.
  Point pixelOffset;               // Added to everything that is drawn on the map.
  MapZoom zoom;
  int animationTimer = 0;  // In frames, at 60 a second.

 private:
  bool IsHalfTileBlocked(int x, int y) const;

  int id_ = kNone;
  MapHeader header_;
  TileLayers layers_;
  unsigned tileRevision_ = 0;
  std::map<std::array<int, 3>, int> changedTiles_;  // By layer, x and y.
};

}  // namespace kest
