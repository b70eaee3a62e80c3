/*
 * Chooses between the two ways of drawing the tile layers by the screen's map mode, and reloads
 * when that mode or the base image has changed. Both share one pass table, made from the tile set.
 */
#include "runtime/presentation/map/tilemap_renderer.h"

#include "media/graphics/draw_settings.h"

namespace kest {

void TilemapRenderer::SetupTileSet(const MapDrawContext& context) {
  mode_ = context.screen.mapMode;
  if (mode_ == MapMode::kTiles) tileSet_.Load(context);
  if (mode_ == MapMode::kTileImages) tileImages_.Load(context);
  // Comes after loading, which may lengthen the flag table that this reads.
  passes_ = PassTable(context.map.tileSet);
}

void TilemapRenderer::DrawLayers(const MapDrawContext& context, TilePass pass, int mapRow) {
  const Game_Map& map = context.map;
  const int masking = context.screen.mapMaskSetting;
  context.masks.SelectMasking(masking == -1 ? 0 : masking);
  if (mode_ != context.screen.mapMode || (mode_ == MapMode::kTiles && !tileSet_.IsLoadedFor(map.tileSet))) {
    SetupTileSet(context);
  }
  // The reload above still happens when there is no map to draw.
  if (map.Id() == Game_Map::kNone || map.zoom.percent <= 0) return;

  varur::SetBlendModeAndParam(varur::BlendMode::kNone, 255);
  if (mode_ == MapMode::kTiles) tileSet_.Draw(context, passes_, pass, mapRow);
  if (mode_ == MapMode::kTileImages) tileImages_.Draw(context, passes_, pass, mapRow);
}

}  // namespace kest
