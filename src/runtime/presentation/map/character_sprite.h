// Draws one character of the map with its shadow and overlays, and loads their sheets as they change.
#pragma once

#include <string>
#include <vector>

#include "runtime/presentation/map/map_draw_context.h"
#include "runtime/presentation/map/sprite_painter.h"
#include "runtime/world/character.h"

namespace kest {

// Every call is for the same character. Replace the sprite when the image cache has been emptied.
class CharacterSprite {
 public:
  // Tells the character its cell size. A sheet that is missing hides the sprite for good.
  void LoadChip(const MapDrawContext& context, Game_Character& character);
  // Runs LoadChip first. Leaves its blend mode set.
  void Draw(const MapDrawContext& context, Game_Character& character);

  // The cell drawn last, from 1.
  int Cell() const { return cell_; }
  int Columns() const { return columns_; }
  bool ShowsTileGraphic() const { return tileGraphic_ != kNoTileGraphic; }

 private:
  struct Sheet {
    std::string name;
    GraphicId image;
    varur::Size cellSize;
  };

  bool IsSingleImage() const { return sheetType_ == SheetType::kSingleImage; }
  // Returns the image's size, which is nothing if it did not load.
  varur::Size LoadSheet(GraphicCache& graphics, Sheet& sheet, CellCounts counts);
  varur::Size LoadBodySheet(GraphicCache& graphics, Sheet& sheet);
  void LoadBody(const MapDrawContext& context, const Game_Character& character);
  void LoadShadow(const MapDrawContext& context, const Game_Character& character);
  void LoadOverlays(const MapDrawContext& context, Game_Character& character);
  bool LoadOverlay(GraphicCache& graphics, Sheet& overlay);

  void ChooseCells(const GraphicCache& graphics, const Game_Character& character);
  void DrawShadow(const GraphicCache& graphics, const SpritePainter& painter) const;
  void DrawBody(const GraphicCache& graphics, const SpritePainter& painter) const;

  Sheet body_;
  int tileGraphic_ = kNoTileGraphic;
  SheetType sheetType_ = SheetType::kWalking;
  int columns_ = 6;
  int cell_ = 0;
  bool loadFailed_ = false;

  Sheet shadow_;
  int shadowNumber_ = kNoShadow;
  int shadowCell_ = 0;

  std::vector<Sheet> overlays_;
  SheetType overlaySheetType_ = SheetType::kWalking;
};

}  // namespace kest
