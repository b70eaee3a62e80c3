/*
 * Writes test images into "Data/" and draws a map's tile passes in order: the ground, the rows
 * among characters from top to bottom, then what lies above.
 */
#include "support/map_stage/map_stage.h"

#include <filesystem>

#include "media/graphics/draw_target.h"

namespace test {

void WriteGameImage(const std::string& name, varur::Size size, const PixelFunction& argb) {
  std::filesystem::create_directories("Data");
  WritePng("Data/" + name, MakeImage(size, argb, varur::kFormatARGB32));
}

void WriteNumberedImage(const std::string& name, kest::CellCounts counts, varur::Size cell, int shade) {
  // Cells count from the left, row by row. With 8 cells across of 16 by 16 pixels, pixel (20, 35)
  // lies in cell 2 * 8 + 1 = 17, and shade 0x40 makes it 0xFF124080.
  WriteGameImage(name, {counts.across * cell.width, counts.down * cell.height}, [&](int x, int y) {
    return 0xFF000000 | CellColor(y / cell.height * counts.across + x / cell.width, shade);
  });
}

MapStage::MapStage(const GameBuilder& game, const kest::GameProfile& profile)
    : process(profile),
      library(varur::GraphicsApi::kSoftware, {profile.screenWidth, profile.screenHeight}),
      play(game) {
  map.scroll = {};
}

void MapStage::DrawTiles(kest::TilemapRenderer& renderer) {
  varur::ClearDrawTarget();
  renderer.DrawLayers(context, kest::TilePass::kGround);
  // Scroll counts quarter pixels: 128 is 32 pixels, or row 2 with chips of 16. A view 96 high then
  // draws rows 1 to 9, one spare above and the rest below.
  const int firstRow = map.scroll.y / 4 / kest::ChipSize();
  for (int row = -1; row <= kest::ViewSize().height / kest::ChipSize() + 1; ++row) {
    renderer.DrawLayers(context, kest::TilePass::kAmongCharacters, firstRow + row);
  }
  renderer.DrawLayers(context, kest::TilePass::kAboveCharacters);
}

}  // namespace test
