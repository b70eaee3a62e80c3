/*
 * Loads a map, tells where characters can stand on it, and converts places on it to screen
 * positions. The layers count in whole tiles, characters in half tiles and the scroll in quarter
 * pixels. A changed tile goes into both the layers and a record of changes. A save holds only the
 * record and the map's size, so after a load ReloadTileLayers has to fill the layers and replay
 * the changes.
 */
#include "runtime/world/map.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "media/base/numeric.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

using varur::Modulo;

constexpr int kFarthestPixel = Game_Map::kFarthestPixel;

// The number nearest to `center` that differs from `value` by whole periods.
int NearestCopy(int value, int period, int center) {
  // The result lies from `lowest` to `lowest` + period - 1. With period 20 around 0, 19 becomes
  // -10 + 29 mod 20 = -1, and an exact half such as 10 becomes -10.
  const int lowest = center - period / 2;
  return lowest + Modulo(value - lowest, period);
}

// What the middle of the screen shows once it is zoomed about `center`.
int ZoomedMiddle(int viewSide, int center, int percent) {
  center = std::clamp(center, -kFarthestPixel, kFarthestPixel);
  // A view 640 wide, zoomed to 200 percent about 0, has 0 + 320 * 100 / 200 = 160 in its middle.
  // The lower limit of 1 percent avoids a division by zero.
  return center + (viewSide / 2 - center) * 100 / std::max(percent, 1);
}

int ScrollToCenter(int fine, int viewSide, int offset, int mapTiles, bool loops) {
  // In quarter pixels, half a tile is 2 * ChipSize() and half the view is 2 * viewSide. The offset
  // is subtracted, because scrolling less moves the character further right or down on the screen.
  const int scroll = fine + 2 * ChipSize() - 2 * (viewSide + 2 * std::clamp(offset, -kFarthestPixel, kFarthestPixel));
  // On a map smaller than the view the upper limit is negative. Taking the maximum with 0 last
  // then keeps the scroll at 0, where std::clamp would be given its bounds in the wrong order.
  return loops ? scroll : std::max(std::min(scroll, (mapTiles * ChipSize() - viewSide) * 4), 0);
}

}  // namespace

int MapZoom::TopRow() const {
  const std::int64_t scale = std::max(percent, 1);
  // At 50 percent about y 160, with tiles of 16 pixels, this is -50 * 160 / 16 / 50 - 1 = -11. The
  // extra row makes up for division rounding towards zero. The product can pass the range of an
  // int, hence the 64 bits.
  return static_cast<int>(std::min<std::int64_t>((scale - 100) * center.y / ChipSize() / scale - 1, -1));
}

bool Game_Map::Setup(const WorldContext& context, int mapId) {
  auto loaded = LoadMap(context.data, mapId);
  if (!loaded) return false;

  id_ = mapId;
  header_ = std::move(loaded->header);
  layers_ = std::move(loaded->layers);
  ++tileRevision_;
  // These belong to the map that was left; ReloadTileLayers would otherwise replay them on the new
  // one.
  changedTiles_.clear();
  tileSet = context.data.tileSets[header_.tileSet];
  events.clear();
  events.reserve(loaded->events.size());
  for (MapEventData& event : loaded->events) events.emplace_back(std::move(event), mapId, context.data.basic);
  context.host.ShowDistantView(header_.distantView);
  return true;
}

bool Game_Map::ReloadTileLayers(const GameData& data) {
  if (id_ == kNone) return true;
  auto loaded = LoadMap(data, id_);
  if (!loaded) return false;
  layers_ = std::move(loaded->layers);
  ++tileRevision_;
  // SetTile fills the record again while the loop runs over the old one, which has been moved out.
  // A change that no longer fits the layers is refused and so drops out of the record.
  for (const auto& [place, tile] : std::exchange(changedTiles_, {})) SetTile(place[0], place[1], place[2], tile);
  return true;
}

void Game_Map::PlayMapMusic(WorldHost& host) const {
  if (header_.music) host.PlayMapSound(WorldHost::SoundChannel::kMusic, *header_.music);
  if (header_.backgroundSound) host.PlayMapSound(WorldHost::SoundChannel::kBackgroundSound, *header_.backgroundSound);
}

int Game_Map::GetTileAt(int x, int y, int layer) const {
  // Also catches a map without a size, for which the modulo below would divide by zero.
  if (!layers_.Contains(layer, 0, 0)) return FlagIndexOf(kEmptyTile);
  // On a map 20 tiles wide, x = -1 wraps to 39, which is tile 19.
  const int tile = layers_.At(layer, Modulo(x, 2 * GetWidth()) / 2, Modulo(y, 2 * GetHeight()) / 2);
  return FlagIndexOf(tile < 0 ? kEmptyTile : tile);
}

bool Game_Map::SetTile(int layer, int x, int y, int tile) {
  if (!layers_.Contains(layer, x, y) || tile < 0) return false;
  layers_.At(layer, x, y) = tile;
  changedTiles_[{layer, x, y}] = tile;
  ++tileRevision_;
  return true;
}

Point Game_Map::Wrap(Point position) const {
  return {LoopsX() ? Modulo(position.x, 2 * GetWidth()) : position.x,
          LoopsY() ? Modulo(position.y, 2 * GetHeight()) : position.y};
}

Point Game_Map::Offset(Point from, Point to) const {
  const Point direct = {to.x - from.x, to.y - from.y};
  return {LoopsX() ? NearestCopy(direct.x, 2 * GetWidth(), 0) : direct.x,
          LoopsY() ? NearestCopy(direct.y, 2 * GetHeight(), 0) : direct.y};
}

bool Game_Map::IsInside(Point position) const {
  // A character is two half tiles wide, so on a map of 20 tiles the last place is 38, covering 38
  // and 39.
  return (LoopsX() || (position.x >= 0 && position.x <= 2 * GetWidth() - 2)) &&
         (LoopsY() || (position.y >= 0 && position.y <= 2 * GetHeight() - 2));
}

bool Game_Map::IsPassable(Point position) const {
  const auto [x, y] = position;
  // IsInside has to be asked as well: GetTileAt wraps, so a place beyond the edge would be judged
  // by the tiles at the opposite one.
  return IsInside(position) && !IsHalfTileBlocked(x, y) && !IsHalfTileBlocked(x + 1, y) &&
         !IsHalfTileBlocked(x, y + 1) && !IsHalfTileBlocked(x + 1, y + 1);
}

bool Game_Map::IsHalfTileBlocked(int x, int y) const {
  // Relies on the four blocking flags being neighbouring bits in the order upper left, upper
  // right, lower left, lower right. For x = 5 and y = 2 the shift is 1, the upper right.
  const int quarter = kTileBlocksUpperLeft << ((x & 1) + 2 * (y & 1));
  for (int layer = TileLayers::kLayers - 1; layer >= 0; --layer) {
    const int flags = tileSet.Flags(GetTileAt(x, y, layer));
    if (flags & quarter) return true;
    // A bridge hides the layers beneath it, so what blocks there no longer counts. Its own
    // blocking flags have been tested just before.
    if (flags & kTileBridge) break;
  }
  return false;
}

bool Game_Map::Overlap(Point first, Point second) const {
  const Point offset = Offset(first, second);
  // At a distance of 2 half tiles they merely touch; at 1 they share space.
  return std::abs(offset.x) < 2 && std::abs(offset.y) < 2;
}

Point Game_Map::ToScreen(Point mapPixels) const {
  Point point = {mapPixels.x - scroll.x / 4, mapPixels.y - scroll.y / 4};
  const varur::Size view = ViewSize();
  if (LoopsX()) {
    // The copy is chosen around what the zoomed view shows in its middle, which can be far from
    // the middle of the unzoomed view.
    point.x = NearestCopy(point.x, GetWidth() * ChipSize(), ZoomedMiddle(view.width, zoom.center.x, zoom.percent));
  }
  if (LoopsY()) {
    point.y = NearestCopy(point.y, GetHeight() * ChipSize(), ZoomedMiddle(view.height, zoom.center.y, zoom.percent));
  }
  return point;
}

void Game_Map::CenterOn(const Game_Character& character, Point offset) {
  const Point fine = character.GetFinePosition();
  const varur::Size view = ViewSize();
  scroll = {ScrollToCenter(fine.x, view.width, offset.x, GetWidth(), LoopsX()),
            ScrollToCenter(fine.y, view.height, offset.y, GetHeight(), LoopsY())};
}

Game_Event* Game_Map::FindEvent(int eventId) {
  // A binary search, which is why Visit requires the events to be sorted by id.
  const auto found = std::ranges::lower_bound(events, eventId, {}, &Game_Event::id);
  return found != events.end() && found->id == eventId ? &*found : nullptr;
}

void Visit(SaveBuffer& buffer, Game_Map& map) {
  buffer(map.id_);
  buffer.Require(map.id_ >= Game_Map::kNone);
  if (map.id_ == Game_Map::kNone) return;

  varur::Size size = {map.GetWidth(), map.GetHeight()};
  buffer(size.width, size.height);
  buffer.Require(TileLayers::IsValidSize(size));
  // Blank layers give the map its width and height until the tiles are read from its file. The
  // size is checked first, so that no layers are built from a bad one.
  if (buffer.Reading() && !buffer.Failed()) map.layers_ = TileLayers(size);

  buffer(map.header_, map.changedTiles_, map.tileSet, map.events);
  buffer.Require(std::ranges::is_sorted(map.events, {}, &Game_Event::id));

  buffer(map.scroll, map.pixelOffset, map.zoom.percent, map.zoom.center, map.animationTimer);
  for (Point* point : {&map.scroll, &map.pixelOffset, &map.zoom.center}) {
    buffer.Limit(point->x, -kFarthestPixel, kFarthestPixel);
    buffer.Limit(point->y, -kFarthestPixel, kFarthestPixel);
  }
  buffer.Limit(map.zoom.percent, 0, MapZoom::kLargestPercent);
  buffer.Limit(map.animationTimer, 0, Game_Map::kAnimationPeriod - 1);
}

}  // namespace kest
