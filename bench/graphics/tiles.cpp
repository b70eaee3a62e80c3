// What the public call adds to the software renderer's blit, on the commonest work there is: a screen of map tiles.
#include <vector>

#include "harness/compare.h"
#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/graph.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/graph_record.h"
#include "media/raster/draw.h"
#include "support/drawing/drawing.h"

namespace varur {
namespace {

constexpr Size kScreen{640, 480};
constexpr int kTile = 32;
constexpr int kSheetTiles = 8;

// Mostly opaque, with a transparent corner to each tile.
std::vector<int> MakeTiles() {
  const auto pixel = [](int x, int y) {
    // The corner is a triangle, with 8 clear pixels in the tile's top row, 7 in the next and so
    // on: 36 of 1,024. The sheet is 256 pixels wide and high, so x and y each fit one colour
    // channel.
    return x % kTile + y % kTile < 8 ? 0u : 0xFF000000u | static_cast<unsigned>(x << 16 | y << 8);
  };
  const int sheet =
      CreateGraphFromBaseImageSimple(test::MakeImage({kTile * kSheetTiles, kTile * kSheetTiles}, pixel, kFormatARGB32));
  std::vector<int> tiles;
  tiles.reserve(kSheetTiles * kSheetTiles);
  for (int i = 0; i < kSheetTiles * kSheetTiles; ++i) {
    // Tiles are numbered row by row: tile 10 is in column 2 of row 1, at (64, 32).
    tiles.push_back(
        DeriveGraphFromRect(Rect::At({i % kSheetTiles * kTile, i / kSheetTiles * kTile}, {kTile, kTile}), sheet));
  }
  return tiles;
}

// Shared by both sides, so that they differ only in `draw` and in what stands for a tile. A screen
// takes 20 * 15 = 300 draws, so the 64 tiles come round more than four times.
void DrawScreens(benchmark::State& state, const auto& tiles, auto draw) {
  for (auto _ : state) {
    // Starts over with each screen, so every iteration draws the same picture.
    std::size_t next = 0;
    for (int y = 0; y < kScreen.height; y += kTile) {
      for (int x = 0; x < kScreen.width; x += kTile) draw(Point{x, y}, tiles[next++ % tiles.size()]);
    }
    // Makes the compiler treat the drawn pixels as read, so the writes cannot be left out.
    benchmark::ClobberMemory();
  }
}

void ThroughThePublicCall(benchmark::State& state) {
  const test::RunningGraphics graphics(GraphicsApi::kSoftware, kScreen);
  DrawScreens(state, MakeTiles(), [](Point at, int tile) { DrawGraphAt(at, tile, true); });
}

void StraightOnTheRenderer(benchmark::State& state) {
  const test::RunningGraphics graphics(GraphicsApi::kSoftware, kScreen);
  std::vector<MemImg> images;
  // Takes the views of graphs made in the same way as the other side's, with the lookup done
  // before timing starts. What remains in the loop is the blit.
  for (const int tile : MakeTiles()) images.push_back(LookupGraphRecord(tile)->view);
  const DrawState& draw = GetDrawState();
  DrawScreens(state, images, [&](Point at, const MemImg& image) {
    // The same transparency flag as in the public call, so both sides do the same pixel work.
    raster::Blit(*draw.softwareTarget, draw.software, {image, true}, at);
  });
}

const bench::Comparison kTiles("graphics/tiles", ThroughThePublicCall, "raster::Blit", StraightOnTheRenderer);

}  // namespace
}  // namespace varur
