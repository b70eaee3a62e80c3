/*
 * Draws a frame of the map from back to front: distant view, ground tiles, characters mixed with
 * rows of tiles, the highest tiles and the fog, with the caller's pictures let in at two points.
 * SortByDepth decides the order of the mixed part, and SpriteOf finds the lasting sprite of each
 * character there. Brightness and interpolation are global drawing state, so Draw sets them again
 * between steps.
 */
#include "runtime/presentation/map/map_scene.h"

#include "media/graphics/draw_settings.h"
#include "runtime/presentation/map/depth_order.h"
#include "runtime/presentation/screen/screen_color.h"
#include "runtime/support/game_profile.h"

namespace kest {

using varur::Interpolation;
using varur::SetDrawInterpolationMode;

// New sprites also give sheets that failed to load another try, since a failure otherwise hides a
// sprite for good.
void MapScene::Reset(const MapDrawContext& context, Game_Player& player) {
  *this = {};
  playerSprite_.LoadChip(context, player);
  for (Game_Character& follower : player.followers) SpriteOf(context.map, follower).LoadChip(context, follower);
  ReloadEventSprites(context);
  tiles_.emplace(context);
}

void MapScene::ReloadEventSprites(const MapDrawContext& context) {
  for (Game_Event& event : context.map.events) SpriteOf(context.map, event).LoadChip(context, event);
}

void MapScene::UpdateBackdrops(const MapDrawContext& context) {
  distantView.UpdateScroll(context);
  fog.UpdateScroll(context);
}

CharacterSprite& MapScene::SpriteOf(const Game_Map& map, const Game_Character& character) {
  if (character.id == kPlayerId) return playerSprite_;
  // Follower ids count down from kFirstFollowerId, so the one after it has index 1.
  if (character.id < kPlayerId) return followerSprites_.at(kFirstFollowerId - character.id);
  // The events of a new map may run before the scene has been reset for it.
  eventSprites_.resize(map.events.size());
  // The index comes from the address, so the event must be the element of map.events itself and
  // not a copy.
  return eventSprites_.at(&static_cast<const Game_Event&>(character) - map.events.data());
}

// Made on first use, so drawing works before Reset has run.
TilemapRenderer& MapScene::Tiles(const MapDrawContext& context) { return tiles_ ? *tiles_ : tiles_.emplace(context); }

void MapScene::Draw(const MapDrawContext& context, Game_Player& player,
                    const std::function<void(PictureBand)>& drawPictures) {
  const ScreenState& screen = context.screen;
  TilemapRenderer& tiles = Tiles(context);

  ApplyToneBrightness(screen.tone);
  distantView.Draw(context);
  drawPictures(PictureBand::kBehindTiles);
  context.masks.SelectMasking(0);

  ApplyToneBrightness(screen.tone);
  if (screen.mapSmooth) SetDrawInterpolationMode(Interpolation::kAnisotropic);
  tiles.DrawLayers(context, TilePass::kGround);
  SetDrawInterpolationMode(static_cast<Interpolation>(RuntimeInterpolationMode()));
  drawPictures(PictureBand::kBehindCharacters);
  // Draw itself sets no other mode after this one.
  SetDrawInterpolationMode(screen.mapSmooth ? Interpolation::kBilinear : Interpolation::kNearest);

  // Sprites and tiles change the brightness as they draw.
  const auto dim = [tone = ToneBrightness(screen.tone)] { varur::SetBrightnessColor(tone.red, tone.green, tone.blue); };
  for (const DepthItem& item : SortByDepth(context.map, player, screen.mapMode)) {
    dim();
    if (item.character) {
      SpriteOf(context.map, *item.character).Draw(context, *item.character);
    } else {
      tiles.DrawLayers(context, TilePass::kAmongCharacters, item.mapRow);
    }
  }
  dim();
  // Drawn after the whole sorted list, so these tiles cover even the characters that fly.
  tiles.DrawLayers(context, TilePass::kAboveCharacters);
  fog.Draw(context);
}

}  // namespace kest
