// Everything that draws the map, and the order in which it does.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "runtime/presentation/map/backdrop.h"
#include "runtime/presentation/map/character_sprite.h"
#include "runtime/presentation/map/tilemap_renderer.h"
#include "runtime/presentation/pictures/picture_list.h"
#include "runtime/world/world.h"

namespace kest {

class MapScene {
 public:
  // Makes every sprite and the tile renderer anew: for a new map, and whenever the image cache has been emptied.
  void Reset(const MapDrawContext& context, Game_Player& player);
  void ReloadEventSprites(const MapDrawContext& context);

  // Once a frame.
  void UpdateBackdrops(const MapDrawContext& context);
  void Draw(const MapDrawContext& context, Game_Player& player, const std::function<void(PictureBand)>& drawPictures);

  // `character` is the player, a follower or one of the map's events.
  CharacterSprite& SpriteOf(const Game_Map& map, const Game_Character& character);
  TilemapRenderer& Tiles(const MapDrawContext& context);

  Backdrop distantView{BackdropKind::kDistantView};
  Backdrop fog{BackdropKind::kFog};

 private:
  CharacterSprite playerSprite_;
  std::array<CharacterSprite, Game_Player::kFollowerCount> followerSprites_;
  std::vector<CharacterSprite> eventSprites_;  // In the order of the map's events.
  std::optional<TilemapRenderer> tiles_;
};

}  // namespace kest
