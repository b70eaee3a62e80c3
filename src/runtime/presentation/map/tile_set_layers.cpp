/*
 * Draws the tile layers from a base image cut into chips and from auto-tiles put together out of
 * quarter pieces. Load cuts the images and makes room in the map's flag table. The ground pass of
 * Draw sets up the frame that the other passes go on with, and DrawCell sends each tile to the
 * base image or to its auto-tile; both end in DrawPiece, which applies the zoom. GetTilePart
 * answers questions about auto-tiles from the same slots and the animation step of the last draw.
 */
#include "runtime/presentation/map/tile_set_layers.h"

#include <algorithm>
#include <utility>

#include "media/graphics/draw_graph.h"
#include "runtime/catalogue/messages.h"
#include "runtime/presentation/map/auto_tile.h"
#include "runtime/support/errors.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

// Only reports: the callers go on with the image as it is.
void ReportWrongSize(std::string_view message) {
  ShowErrorWindow(message, GetMessageText("このままでは強制終了の可能性があります。"),
                  GetMessageText("「タイルセット設定」で適切なタイル用ファイルを選択してください"));
}

void QuitOverBadTile(SystemState& system, int tile, int layer, Point place) {
  // Many cells can hold bad tiles, but the first one sets the quit state, so only one window
  // appears.
  if (system.sceneState == SceneState::kQuit) return;
  ShowErrorWindow(
      GetMessageText("【エラー】"),
      GetMessageText("存在しないタイル番号でマップを表示しています、指定箇所を今使用中のチップで上書きしてください"),
      FormatMessageText("　=>　タイルID %d 　座標(レイヤー%d X:%d Y:%d)", tile, layer + 1, place.x, place.y));
  system.sceneState = SceneState::kQuit;
  system.exitCode = 1;
}

// One cell more than the view needs, and with small chips as many as give 32 pixels to spare.
int RangeEnd(int viewSide) {
  // With 32-pixel chips a view of 640 ends at 21, as 672 pixels leave exactly 32 to spare. With
  // 16-pixel chips a view of 320 first gets 21 cells, or 336 pixels, which is short of 352, so it
  // ends at 22.
  const int end = (viewSide + ChipSize() - 1) / ChipSize() + 1;
  return viewSide + 32 > end * ChipSize() ? end + 1 : end;
}

}  // namespace

void TileSetLayers::Load(const MapDrawContext& context) {
  const auto names = context.map.tileSet.images;
  baseName_ = names[0];
  LoadBase(context);
  // Slot 0 of the names is the base image, so the auto-tiles start at 1.
  for (int slot = 1; slot < kTileImageSlots; ++slot) autoTiles_[slot] = LoadAutoTile(context.graphics, names[slot]);
}

void TileSetLayers::LoadBase(const MapDrawContext& context) {
  const int chip = ChipSize();
  base_ = context.graphics.LoadGraphic(baseName_, varur::Size{chip, chip});
  const DividedGraphic* const image = context.graphics.Find(base_);
  if (!image) return;

  const auto [width, height] = image->ImageSize();
  if (width != kChipsAcross * chip) {
    ReportWrongSize(FormatMessageText("基本タイルセットの横サイズが%dピクセルになっていません！ => 横%dピクセル",
                                      kChipsAcross * chip, width));
  }
  std::vector<int>& flags = context.map.tileSet.flags;
  // The table only ever grows here, so existing flags are kept. Rows that are not whole do not
  // count: a height of 100 with 32-pixel chips adds entries for 3 rows.
  flags.resize(std::max<std::size_t>(flags.size(), kTileImageSlots + kChipsAcross * (height / chip)));
}

TileSetLayers::AutoTile TileSetLayers::LoadAutoTile(GraphicCache& graphics, const std::string& name) {
  const int chip = ChipSize();
  // The cells are half a chip wide and high because DrawAutoTile picks each quarter of a tile
  // separately.
  const GraphicId id = graphics.LoadGraphic(name, varur::Size{chip / 2, chip / 2});
  const DividedGraphic* const image = graphics.Find(id);
  if (!image) return {};

  const auto [width, height] = image->ImageSize();
  if (width < chip || height < auto_tile::kPatternBlocks * chip) {
    ReportWrongSize(
        FormatMessageText("オートタイル「%s」が既定値より小さいサイズです！ => 横%d x 縦%dピクセル(既定 %d x %d)", name,
                          width, height, chip, auto_tile::kPatternBlocks * chip));
  }
  // The frames lie side by side, each one chip wide: 96 pixels at 32 to a chip make 3. An image
  // narrower than a chip gets 0 frames, and DrawAutoTile then draws nothing.
  return {id, width / chip};
}

// Zoomed out, the view shows more cells than the screen holds at full size.
MapDrawRange TileSetLayers::VisibleRange(const MapProjection& projection) {
  if (projection.Percent() < 100) return ZoomedDrawRange(projection, 0);
  return {-1, -1, RangeEnd(ViewSize().width), RangeEnd(ViewSize().height)};
}

void TileSetLayers::Draw(const MapDrawContext& context, const PassTable& passes, TilePass pass, int mapRow) {
  const Game_Map& map = context.map;
  animationStep_ = auto_tile::AnimationStep(map.animationTimer);
  if (pass == TilePass::kGround) {
    // The vertical scroll is wrapped into the map's height whether or not the map loops: on a map
    // 320 pixels high, -8 becomes 312. The horizontal one stays as it is, and the column limits
    // below deal with the edges.
    const Point scroll = {map.scroll.x / 4, varur::Modulo(map.scroll.y / 4, map.GetHeight() * ChipSize())};
    const MapProjection projection(map.zoom);
    frame_.Begin(VisibleRange(projection), scroll - map.pixelOffset, projection);
  }

  const int firstColumn = frame_.TileOf({}).x;
  const MapDrawRange& range = frame_.Range();
  // Without looping, columns beyond the map are cut off. If the view starts at map column 5 of 20,
  // the right end is at most 15, so the last column drawn is map column 19. If it starts at -2,
  // drawing begins at column 2.
  const int left = map.LoopsX() ? range.left : std::max(range.left, -firstColumn);
  const int right = map.LoopsX() ? range.right : std::min(range.right, map.GetWidth() - firstColumn);
  frame_.ForEachRow(map, pass, mapRow, [&](int row) {
    for (int column = left; column < right; ++column) DrawCell(context, passes, pass, {column, row});
  });
}

void TileSetLayers::DrawCell(const MapDrawContext& context, const PassTable& passes, TilePass pass, Point cell) {
  frame_.DrawCell(context.map.Layers(), cell, [&](int tile, int layer) {
    if (tile < 0) {
      QuitOverBadTile(context.system, tile, layer, frame_.TileOf(cell));
    } else if (tile >= kAutoTileUnit) {
      if (passes.WaitsBeyond(pass, FlagIndexOf(tile))) return TileOutcome::kWaits;
      DrawAutoTile(context, tile, frame_.PositionOf(cell));
    } else if (const DividedGraphic* chips = context.graphics.Find(base_); chips && tile < chips->CellCount()) {
      // Numbers past the end of the base image never get here: they are skipped without a report
      // and do not hold back the layers above.
      if (passes.WaitsBeyond(pass, FlagIndexOf(tile))) return TileOutcome::kWaits;
      DrawPiece(chips->Cell(tile), frame_.PositionOf(cell), ChipSize(), context.screen.mapSmooth);
    }
    return TileOutcome::kDone;
  });
}

const TileSetLayers::AutoTile* TileSetLayers::FindAutoTile(int tile) const {
  // Numbers from one unit up to two give slot 0, the empty tile, and those from two units up give
  // slot 1 onwards. Plain chips and negative numbers fall below 0, so both limits are needed
  // before indexing.
  const int slot = tile / kAutoTileUnit - 1;
  return slot >= 1 && slot < kTileImageSlots ? &autoTiles_[slot] : nullptr;
}

void TileSetLayers::DrawAutoTile(const MapDrawContext& context, int tile, Point at) const {
  const AutoTile* const autoTile = FindAutoTile(tile);
  const DividedGraphic* const image = autoTile ? context.graphics.Find(autoTile->image) : nullptr;
  if (!image || autoTile->frameCount == 0) return;

  const int half = ChipSize() / 2;
  const int frame = auto_tile::Frame(animationStep_, autoTile->frameCount);
  for (int quarter = 0; quarter < auto_tile::kQuarters; ++quarter) {
    const int graph = image->Cell(auto_tile::QuarterCell(tile, quarter, frame, image->Counts().across));
    // Quarters run left to right, then down: with a half of 16, quarter 1 is placed at (16, 0) and
    // quarter 2 at (0, 16).
    DrawPiece(graph, at + Point{quarter % 2 * half, quarter / 2 * half}, half, context.screen.mapSmooth);
  }
}

void TileSetLayers::DrawPiece(int graph, Point at, int side, bool smooth) const {
  const MapProjection& projection = frame_.Projection();
  if (projection.IsIdentity()) {
    varur::DrawGraphAt(at, graph, true);
    return;
  }
  const varur::Rect scaled = projection.Scaled(varur::Rect::At(at, {side, side}));
  if (smooth) {
    // Reaching half a pixel into the row below hides the seam that filtering would show.
    varur::RectF corners = projection.ZoomedExactly(scaled);
    // Half a game pixel, in drawn pixels: at 200 percent and a scale of 2 it is 0.5 * 400 / 100,
    // or 2.
    corners.bottom += 0.5F * static_cast<float>(projection.Percent() * projection.Scale()) / 100;
    varur::DrawGraphStretchedF(corners, graph, true);
  } else {
    varur::DrawGraphStretched(projection.ZoomedToPixels(scaled), graph, true);
  }
}

// The position counts in half tiles, so it names a quarter as well as a tile: (5, 2) is the top
// right quarter of tile (2, 1).
int TileSetLayers::GetTilePart(const MapDrawContext& context, TilePart part, Point halfTiles, int layer,
                               bool perQuarter) const {
  const auto [x, y] = halfTiles;
  const TileLayers& layers = context.map.Layers();
  // The signs are tested before halving because -1 / 2 is 0, which would pass for the first tile.
  if (x < 0 || y < 0 || !layers.Contains(layer, x / 2, y / 2)) return -1;
  const int tile = layers.At(layer, x / 2, y / 2);
  const AutoTile* const autoTile = FindAutoTile(tile);
  if (!autoTile) return -1;

  const int quarter = x % 2 + 2 * (y % 2);
  const int frame = auto_tile::Frame(animationStep_, autoTile->frameCount);
  const DividedGraphic* const image = context.graphics.Find(autoTile->image);
  switch (part) {
    // The last four decimal digits hold one pattern digit for each quarter, counted from 0. Adding
    // 1111 raises them all by one, so 2041 becomes 3152.
    case TilePart::kPattern: return perQuarter ? auto_tile::Digit(tile, quarter) + 1 : tile % 10000 + 1111;
    case TilePart::kFrame: return frame + 1;
    case TilePart::kFrameCount: return autoTile->frameCount;
    case TilePart::kCell:
      if (!perQuarter || !image || autoTile->frameCount == 0) return -1;
      return auto_tile::QuarterCell(tile, quarter, frame, image->Counts().across) + 1;
    case TilePart::kCycleLength: return autoTile->frameCount * auto_tile::kTimerCountsPerFrame;
    case TilePart::kFlagIndex: return FlagIndexOf(tile);
  }
  // Reached only by a value that is none of the enumerators, which is handed back as its number.
  return std::to_underlying(part);
}

}  // namespace kest
