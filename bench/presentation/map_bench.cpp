// A frame of the map costs what its visible tiles cost: neither the map's size nor the passes may add to that.
#include <vector>

#include "harness/compare.h"
#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_target.h"
#include "support/map_stage/map_stage.h"

namespace {

using kest::Point;

constexpr int kChip = 32;
constexpr int kWater = 200000;
constexpr int kTrunk = 8;
constexpr int kCrown = 9;
constexpr Point kFirstTile{10, 10};

// Ground with ponds and trees, repeating every ten tiles.
test::GameBuilder Landscape(varur::Size size) {
  // In each block of ten by ten tiles the pond takes the first four columns and five rows, so a
  // fifth of the ground is water. Trees stand in columns 4 and 9, beside the ponds and not in
  // them, with crowns on even rows and trunks on odd ones.
  test::GameBuilder game;
  game.tileSets[0].images = {"base.png", "water.png"};
  game.tileSets[0].flags[kest::FlagIndexOf(kTrunk)] = kest::kTileAmongCharacters;
  game.tileSets[0].flags[kest::FlagIndexOf(kCrown)] = kest::kTileAboveCharacters;
  kest::TileLayers& layers = game.AddMap(size).layers;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      layers.At(0, x, y) = x % 10 < 4 && y % 10 < 5 ? kWater : (x + y) % 5;
      if (x % 5 == 4 && y % 2 == 1) layers.At(1, x, y) = kTrunk;
      if (x % 5 == 4 && y % 2 == 0) layers.At(2, x, y) = kCrown;
    }
  }
  return game;
}

struct Scene : test::MapStage {
  explicit Scene(varur::Size size) : MapStage(Landscape(size), {}) {
    // Eight by two cells hold ids 0 to 15, enough for the ground's 0 to 4, the trunk and the
    // crown. Water is cut in half tiles, four to a map tile. The renderer is made after both
    // images are written.
    test::WriteNumberedImage("base.png", {8, 2}, {kChip, kChip});
    test::WriteNumberedImage("water.png", {2, 10}, {kChip / 2, kChip / 2});
    renderer.emplace(context);
    // Four scroll units make a pixel: 10 * 32 * 4 = 1280 brings tile 10 to the screen's edge, as
    // in BlitDirectly.
    map.scroll = {kFirstTile.x * kChip * 4, kFirstTile.y * kChip * 4};
  }

  std::optional<kest::TilemapRenderer> renderer;
};

bench::Body DrawFrames(varur::Size size) {
  return [size](benchmark::State& state) {
    Scene scene(size);
    for (auto _ : state) scene.DrawTiles(*scene.renderer);
  };
}

// Only what shows on the screen, from a list made beforehand.
void BlitDirectly(benchmark::State& state) {
  Scene scene({40, 30});
  const kest::DividedGraphic& chips = *scene.graphics.Find("base.png");
  const kest::DividedGraphic& water = *scene.graphics.Find("water.png");
  std::vector<std::pair<Point, int>> blits;
  // Cell 43 is column 3 of row 2: it goes to pixel (96, 64) and shows map tile (13, 12), which is
  // water and gives four blits of 16 pixels a side. The 20 by 15 window from tile (10, 10) has to
  // fit in the 40 by 30 map.
  for (int cell = 0; cell < 20 * 15; ++cell) {
    const Point at{cell % 20 * kChip, cell / 20 * kChip};
    for (int layer = 0; layer < kest::TileLayers::kLayers; ++layer) {
      const int tile = scene.map.Layers().At(layer, kFirstTile.x + cell % 20, kFirstTile.y + cell / 20);
      if (tile < kest::kAutoTileUnit) blits.emplace_back(at, chips.Cell(tile));
      if (tile != kWater) continue;
      for (int i = 0; i < 4; ++i) blits.emplace_back(at + Point{i % 2 * kChip / 2, i / 2 * kChip / 2}, water.Cell(i));
    }
  }
  for (auto _ : state) {
    varur::ClearDrawTarget();
    for (const auto& [at, graph] : blits) varur::DrawGraphAt(at, graph, true);
  }
}

const bench::Comparison kMapSize("presentation/map-size", DrawFrames({500, 500}), "40 x 30 map", DrawFrames({40, 30}));
const bench::Comparison kMapFrame("presentation/map-frame", DrawFrames({40, 30}), "direct blits", BlitDirectly);

}  // namespace
