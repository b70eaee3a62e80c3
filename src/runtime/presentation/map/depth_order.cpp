/*
 * Gives the characters in view and the rows of tiles a level and a slice of the screen's height,
 * then sorts by level first and slice second. Slices is built once per call from the map's scroll
 * and zoom, and turns positions into slice numbers. SortByDepth gathers the items in a fixed
 * order, which the stable sort keeps among equals. The items point into the map and the player, so
 * use them before those characters move in memory.
 */
#include "runtime/presentation/map/depth_order.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "runtime/support/game_profile.h"

namespace kest {
namespace {

enum class Level { kBelow, kNormal, kAbove };

// Shared by all rows above a map that does not loop; on one that does, MapRowAt wraps them
// instead.
constexpr int kRowAboveMap = -2;

Level LevelOf(const Game_Character& character) {
  if (character.Has(kAboveCharacters)) return Level::kAbove;
  return character.Has(kBelowCharacters) ? Level::kBelow : Level::kNormal;
}

class Slices {
 public:
  Slices(const Game_Map& map, MapMode mode) : map_(map) {
    const int viewHeight = ScreenHeight() / DrawScale();
    const int viewTiles = viewHeight / chip_;
    const int zoom = std::max(map.zoom.percent, 1);
    const int zoomedTiles = viewHeight * 100 / zoom / chip_;

    tilesInView_ = viewTiles + 2;
    int tilesWalked = viewTiles + 30;
    if (map.zoom.Active()) {
      tilesInView_ = std::max(tilesInView_, zoomedTiles + 200 / zoom);
      tilesWalked = std::max(tilesWalked, zoomedTiles + 3000 / zoom);
    }
    if (mode == MapMode::kTileImages) tilesInView_ = zoomedTiles + 200 / zoom;
    if (map.zoom.Active() || mode == MapMode::kTileImages) offset_ = -map.zoom.TopRow() * perTile_;

    period_ = perTile_ * (map.GetHeight() + (map.GetHeight() <= viewTiles ? 3 : 1));
    count_ = std::min(period_ + offset_ + 1, tilesWalked * perTile_);
    top_ = TopPixel(mode);
  }

  int Count() const { return count_; }
  int PerTile() const { return perTile_; }

  // Negative for a character out of view.
  int Of(const Game_Character& character, bool isEvent) const {
    const int fromTop = character.GetScreenGroundY(map_) / height_;
    // Above the top edge, an event keeps a negative slice and drops out unless offset_ makes up
    // for it, while the player and followers are held at 0. With slices of 4 pixels, a ground at
    // -20 gives an event -5.
    const int slice = (isEvent ? fromTop : std::max(fromTop, 0)) % period_;
    const bool seesWholeMap = map_.zoom.Active() && !map_.LoopsY() && !(isEvent && character.Has(kAboveCharacters));
    // A taller cell counts from further below, because its upper part may still reach into view.
    const bool inView = seesWholeMap || slice <= perTile_ * (character.cellSize.height / chip_ + tilesInView_);
    return inView && offset_ + slice < count_ ? offset_ + slice : -1;
  }

  // The first slice that ends a row of tiles.
  int Phase() const { return (perTile_ - top_ / height_ % perTile_) % perTile_; }

  int MapRowAt(int slice) const {
    int row = (slice - offset_) / perTile_;
    // Division rounds toward zero, so a top within the first slice needs its own case: with tiles
    // of 32 pixels, (0 - 4) / 32 is 0, yet slice 0 ends row -1.
    if (top_ >= 0 && top_ < height_) {
      row -= 1;
    } else {
      row += slice < offset_ ? top_ / chip_ - 1 : (top_ - height_) / chip_;
    }
    if (row < 0 && map_.LoopsY()) row = (row % map_.GetHeight() + map_.GetHeight()) % map_.GetHeight();
    return row < 0 ? kRowAboveMap : row;
  }

 private:
  // The row of map pixels at the top of the screen.
  int TopPixel(MapMode mode) const {
    const int mapPixels = map_.GetHeight() * chip_;
    int top = map_.scroll.y / 4 % mapPixels;
    if (mode == MapMode::kTiles) return top < 0 ? top + mapPixels : top;
    while (top > mapPixels - ScreenHeight()) top -= mapPixels;
    return top;
  }

  const Game_Map& map_;
  int chip_ = ChipSize();
  int perTile_ = chip_ == 48 ? 12 : 8;
  int height_ = chip_ / perTile_;  // Of one slice, in pixels.
  int offset_ = 0;                 // Slices above the screen's top that a zoom brings into view.
  int tilesInView_, period_, count_, top_;
};

struct Placed {
  Level level;
  int slice;
  DepthItem item;
};

}  // namespace

std::vector<DepthItem> SortByDepth(Game_Map& map, Game_Player& player, MapMode mode) {
  // TopPixel divides by the map's height.
  if (map.GetHeight() < 1) return {};
  const Slices slices(map, mode);

  std::vector<Placed> placed;
  const auto place = [&](Game_Character& character, Level level, bool isEvent) {
    if (const int slice = slices.Of(character, isEvent); slice >= 0) placed.push_back({level, slice, {&character}});
  };
  const auto placeEvents = [&](bool above) {
    for (Game_Event& event : map.events)
      if (event.Has(kAboveCharacters) == above) place(event, LevelOf(event), true);
  };
  placeEvents(false);
  // Backwards, so that within one slice the first follower is drawn over the later ones.
  for (auto follower = player.followers.rbegin(); follower != player.followers.rend(); ++follower)
    place(*follower, LevelOf(player), false);
  place(player, LevelOf(player), false);
  // After the player, so that these cover one who has the same level and slice.
  placeEvents(true);
  // Placed last, so a row covers a normal character in its own slice.
  for (int slice = slices.Phase(); slice < slices.Count(); slice += slices.PerTile())
    placed.push_back({Level::kNormal, slice, {.mapRow = slices.MapRowAt(slice)}});

  std::ranges::stable_sort(placed, {}, [](const Placed& p) { return std::pair(p.level, p.slice); });
  std::vector<DepthItem> items(placed.size());
  std::ranges::transform(placed, items.begin(), &Placed::item);
  return items;
}

}  // namespace kest
