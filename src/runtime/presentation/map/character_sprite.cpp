/*
 * Keeps a character's body, shadow and overlay sheets loaded and paints them. Draw has LoadChip
 * compare the character with what was loaded last and reload what differs, then chooses the cells
 * and paints the shadow, the body and the overlays in that order. A failed load of a divided body
 * or overlay sheet sets loadFailed_, after which LoadChip and Draw return early. Loading also
 * writes to the character: its cell size, its overlay names and the flag for changed overlays.
 */
#include "runtime/presentation/map/character_sprite.h"

#include <algorithm>

#include "runtime/catalogue/messages.h"
#include "runtime/presentation/map/character_looks.h"
#include "runtime/presentation/screen/screen_color.h"
#include "runtime/support/errors.h"
#include "runtime/support/game_profile.h"

namespace kest {

varur::Size CharacterSprite::LoadSheet(GraphicCache& graphics, Sheet& sheet, CellCounts counts) {
  sheet.image = graphics.LoadGraphic(sheet.name, counts);
  const DividedGraphic* const image = graphics.Find(sheet.image);
  const varur::Size size = image ? image->ImageSize() : varur::Size{};
  // Without an image the size is zero, and so is the cell. Both counts divide, so they must not be
  // 0.
  sheet.cellSize = {size.width / counts.across, size.height / counts.down};
  return size;
}

varur::Size CharacterSprite::LoadBodySheet(GraphicCache& graphics, Sheet& sheet) {
  const varur::Size size =
      LoadSheet(graphics, sheet, IsSingleImage() ? CellCounts{} : CellCounts{columns_, kSheetRows});
  // An empty name or a missing single image is no failure. A later success does not clear an
  // earlier failure.
  loadFailed_ |= !sheet.image && !sheet.name.empty() && !IsSingleImage();
  return size;
}

void CharacterSprite::LoadChip(const MapDrawContext& context, Game_Character& character) {
  if (loadFailed_) return;
  const bool changed = context.system.reloadSprites || character.tileGraphic != tileGraphic_ ||
                       character.graphic != body_.name || character.sheetType != sheetType_;
  if (changed) LoadBody(context, character);
  if (loadFailed_) return;
  character.cellSize = body_.cellSize;

  // shadowNumber_ keeps its value here; a graphic set later counts as a change and so loads its
  // shadow anyway.
  if (changed && !ShowsTileGraphic() && body_.name.empty()) shadow_ = {};
  if (!body_.name.empty() && ((changed && !ShowsTileGraphic()) || character.shadow != shadowNumber_)) {
    LoadShadow(context, character);
  }
  // By the count too: a new sprite finds the flag already cleared by the one before it.
  if (character.overlaysChanged || character.overlays.size() != overlays_.size()) LoadOverlays(context, character);
}

void CharacterSprite::LoadBody(const MapDrawContext& context, const Game_Character& character) {
  tileGraphic_ = character.tileGraphic;
  sheetType_ = character.sheetType;
  // Recorded for a tile graphic too, so that LoadChip's next comparison finds no difference.
  body_.name = character.graphic;
  if (ShowsTileGraphic()) {
    body_.cellSize = {ChipSize(), ChipSize()};
    body_.image = context.graphics.LoadGraphic(context.map.tileSet.images[0], body_.cellSize);
    columns_ = kChipsAcross;
    // Tile graphics count from 0, cells from 1.
    cell_ = tileGraphic_ + 1;
  } else if (body_.name.empty()) {
    // Nothing to show, so nothing tells how many directions a row holds: the columns are those of a walking sheet
    // with eight.
    sheetType_ = SheetType::kWalking;
    columns_ = 2 * character.patternCount;
    body_.image = {};
  } else {
    columns_ = SheetColumns(character);
    LoadBodySheet(context.graphics, body_);
  }
}

void CharacterSprite::LoadShadow(const MapDrawContext& context, const Game_Character& character) {
  // Noted even when shadows are off, so that LoadChip does not come back here in the next frame.
  shadowNumber_ = character.shadow;
  const bool hasShadow = shadowNumber_ != kNoShadow && context.data.basic.characterShadows;
  shadow_.name = hasShadow ? context.data.databases.system.GetFileName(system_type::kShadows, shadowNumber_) : "";
  LoadSheet(context.graphics, shadow_, {ShadowColumns(character), kSheetRows});
}

void CharacterSprite::LoadOverlays(const MapDrawContext& context, Game_Character& character) {
  // Must be worked out before the stored type and count are overwritten below. When false,
  // overlays with an unchanged name keep their image.
  const bool all =
      context.system.reloadSprites || sheetType_ != overlaySheetType_ || character.overlays.size() != overlays_.size();
  overlaySheetType_ = sheetType_;
  overlays_.resize(character.overlays.size());
  for (std::size_t i = 0; i < overlays_.size() && !loadFailed_; ++i) {
    if (!all && overlays_[i].name == character.overlays[i]) continue;
    overlays_[i].name = character.overlays[i];
    if (LoadOverlay(context.graphics, overlays_[i])) continue;
    // Emptied on both sides, so that the misfit is not loaded and reported again.
    overlays_[i] = {};
    character.overlays[i].clear();
  }
  character.overlaysChanged = false;
}

// False for one that does not fit the body.
bool CharacterSprite::LoadOverlay(GraphicCache& graphics, Sheet& overlay) {
  const varur::Size size = LoadBodySheet(graphics, overlay);
  const auto [cellWidth, cellHeight] = body_.cellSize;
  // Pieced together from the body's cells: 3 columns of 32 and 4 rows of 48 call for an overlay of
  // 96 by 192.
  const varur::Size base =
      IsSingleImage() ? body_.cellSize : varur::Size{columns_ * cellWidth, kSheetRows * cellHeight};
  if (!overlay.image || size == base) return true;
  ShowErrorWindow(FormatMessageText("重ねキャラチップのサイズがベースと異なります！ > 横%d 縦%d (ベース %d x %d)",
                                    size.width, size.height, base.width, base.height),
                  overlay.name, GetErrorLocationText());
  return false;
}

void CharacterSprite::ChooseCells(const GraphicCache& graphics, const Game_Character& character) {
  if (ShowsTileGraphic()) return;
  cell_ = SheetCell(character, sheetType_, columns_);
  if (IsSingleImage()) return;
  shadowCell_ = ShadowCell(character);
  const DividedGraphic* const image = graphics.Find(body_.image);
  // Replaces the body's cell but not the shadow's, which still follows direction and pattern. A
  // number outside the sheet is ignored.
  if (image && character.forcedCell > 0 && character.forcedCell <= image->CellCount()) cell_ = character.forcedCell;
}

void CharacterSprite::Draw(const MapDrawContext& context, Game_Character& character) {
  if (context.map.Id() == Game_Map::kNone) return;
  LoadChip(context, character);
  if (loadFailed_) return;
  context.masks.SelectMasking(character.maskMode);
  ChooseCells(context.graphics, character);

  const DividedGraphic* const image = context.graphics.Find(body_.image);
  // DrawBody indexes by cell_ without a check of its own, so a cell past the end has to stop here.
  if (!image || cell_ > image->CellCount()) return;
  SpritePainter painter(character, context.map, context.screen.characterOffsetY);
  if (!painter.IsVisible(body_.cellSize)) return;

  if (context.data.basic.characterShadows) DrawShadow(context.graphics, painter);
  const std::optional<Rgb> offset = ColorEffectOffset(character);
  if (!offset) return DrawBody(context.graphics, painter);

  // With a colour effect, the body and its overlays are painted twice, once for each coat, so the
  // overlays take the same effect as the body.
  painter.BeginDimmedCoat(*offset);
  DrawBody(context.graphics, painter);
  painter.BeginAddedCoat(*offset);
  DrawBody(context.graphics, painter);
  ApplyToneBrightness(context.screen.tone);
}

void CharacterSprite::DrawShadow(const GraphicCache& graphics, const SpritePainter& painter) const {
  const DividedGraphic* const image = graphics.Find(shadow_.image);
  // std::clamp needs a lower bound no higher than the upper one, so an image without cells is
  // turned away first.
  if (!image || image->CellCount() == 0) return;
  painter.DrawShadow(image->Cell(std::clamp(shadowCell_, 1, image->CellCount()) - 1), shadow_.cellSize);
}

void CharacterSprite::DrawBody(const GraphicCache& graphics, const SpritePainter& painter) const {
  const auto draw = [&](const Sheet& sheet) {
    if (const DividedGraphic* image = graphics.Find(sheet.image))
      painter.DrawCell(image->Cell(cell_ - 1), sheet.cellSize);
  };
  // The body goes first, so the overlays lie on top in list order. They share its cell_, which
  // works because LoadOverlay turns away images of another size.
  draw(body_);
  std::ranges::for_each(overlays_, draw);
}

}  // namespace kest
