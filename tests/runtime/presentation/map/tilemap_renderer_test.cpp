/*
 * Draws the map's tile layers, from tile sets and from single tile images, and identifies the
 * chip, quarter or animation frame at chosen pixels by its colour. A frame is made of passes: the
 * ground, the rows among the characters and what lies above them, and a tile's flags decide which
 * pass draws it. Renderer writes the image files before it builds the TilemapRenderer, and tests
 * that replace the tile images call SetupTileSet before drawing. Scroll values count four units to
 * a pixel.
 */
#include "runtime/presentation/map/tilemap_renderer.h"

#include <gtest/gtest.h>

#include "media/graphics/draw_target.h"
#include "support/map_stage/map_stage.h"

namespace kest {
namespace {

using test::CellColor;
using test::MapStage;
using test::ReadDrawTarget;

// Sets the colours of the auto-tile image apart from those of the chips, whose cells have the same
// numbers.
constexpr int kAutoShade = 0x22;
constexpr int kAmong = 30;
constexpr int kAbove = 31;

// 12 x 20 tiles. The ground's chip tells its column, and its row too modulo 2.
test::GameBuilder Game(bool loops = false) {
  test::GameBuilder game;
  game.basic.tileSize = 16;
  game.tileSets[0].images = {"base.png", "auto.png"};
  game.tileSets[0].flags[FlagIndexOf(kAmong)] = kTileAmongCharacters;
  game.tileSets[0].flags[FlagIndexOf(kAbove)] = kTileAboveCharacters | kTileAmongCharacters;
  MapData& map = game.AddMap({12, 20});
  map.header.loopsX = map.header.loopsY = loops;
  for (int y = 0; y < 20; ++y) {
    // The ground uses chips 0 to 23 only, so chips 24 to 31 are free for the tests to place on
    // upper layers.
    for (int x = 0; x < 12; ++x) map.layers.At(0, x, y) = x + 12 * (y % 2);
  }
  return game;
}

TilemapRenderer Renderer(MapStage& stage) {
  test::WriteNumberedImage("base.png", {8, 4}, {16, 16});
  // Three animation frames of two quarters each make the 6 columns, and five patterns of two
  // quarters each the 10 rows.
  test::WriteNumberedImage("auto.png", {6, 10}, {8, 8}, kAutoShade);
  return TilemapRenderer(stage.context);
}

test::Picture Frame(MapStage& stage, TilemapRenderer& renderer) {
  stage.DrawTiles(renderer);
  return ReadDrawTarget();
}

TEST(Tilemap, VisibleRanges) {
  test::ScopedProcessState process;
  EXPECT_EQ(TileSetLayers::VisibleRange({}), (MapDrawRange{-1, -1, 21, 16}));
  const auto imageRange = [](int zoom) { return TileImageLayers::VisibleRange(MapProjection({zoom, {320, 240}})); };
  // Tile images may be larger than a tile and shifted from it, so this range reaches further
  // beyond the screen than that of the tile sets.
  EXPECT_EQ(imageRange(100), (MapDrawRange{-1, -11, 23, 18}));
  EXPECT_EQ(imageRange(50), (MapDrawRange{-12, -19, 39, 31}));
  // Zoomed out this far the screen would span a hundred times as many tiles as at full size; the
  // range stops at 149 each way.
  EXPECT_EQ(imageRange(1).Extent(), (varur::Size{149, 149}));
  SetGameProfile({.drawScale = 2, .chipSize = 16});
  EXPECT_EQ(TileSetLayers::VisibleRange({}), (MapDrawRange{-1, -1, 22, 17}));
}

TEST(Tilemap, ScrollsAndWrapsOnlyWhereTheMapLoops) {
  for (const bool loops : {false, true}) {
    MapStage stage(Game(loops));
    TilemapRenderer renderer = Renderer(stage);
    // 21 and 18 pixels. Screen pixel (10, 13) is then map pixel (31, 31), the last of tile (1, 1)
    // with chip 1 + 12 = 13, and its diagonal neighbour is the first of tile (2, 2).
    stage.map.scroll = {4 * 21, 4 * 18};
    test::Picture frame = Frame(stage, renderer);
    EXPECT_EQ(frame.At(10, 13), CellColor(13));
    EXPECT_EQ(frame.At(11, 14), CellColor(2));
    EXPECT_EQ(frame.At(127, 95), CellColor(21));

    stage.map.scroll = {};
    stage.map.pixelOffset = {5, 3};
    frame = Frame(stage, renderer);
    EXPECT_EQ(frame.At(5, 3), CellColor(0));
    // One pixel beyond the map's edge, a looping map continues with column 11, and above it with
    // row 19, whose chips start at 12.
    EXPECT_EQ(frame.At(4, 3), loops ? CellColor(11) : 0);
    EXPECT_EQ(frame.At(5, 2), loops ? CellColor(12) : 0);
    EXPECT_EQ(stage.errors.Text(), "");
  }
}

TEST(Tilemap, ALayerWaitsForItsPassAndHoldsBackThoseAbove) {
  MapStage stage(Game());
  TilemapRenderer renderer = Renderer(stage);
  stage.map.SetTile(1, 1, 2, kAmong);
  stage.map.SetTile(2, 1, 2, 25);
  stage.map.SetTile(1, 2, 2, kAbove);
  stage.map.SetTile(1, 3, 2, 40);  // Beyond the image.
  stage.map.SetTile(2, 3, 2, 26);
  // Clearing first shows what one pass draws by itself. The three samples lie in the tiles (1, 2),
  // (2, 2) and (3, 2).
  const auto draw = [&](TilePass pass, int row = -1) {
    varur::ClearDrawTarget();
    renderer.DrawLayers(stage.context, pass, row);
    const test::Picture frame = ReadDrawTarget();
    return std::array{frame.At(20, 40), frame.At(36, 40), frame.At(52, 40)};
  };
  // In the first tile chip 25 has no flag of its own, but it lies over one that waits for the
  // characters; drawn now, it would end up beneath that one. In the third, chip 40 draws nothing
  // and holds nothing back.
  EXPECT_EQ(draw(TilePass::kGround), (std::array{CellColor(1), CellColor(2), CellColor(26)}));
  // Only the tile's own row may draw it, and rows far outside the map must be harmless.
  for (const int row : {-1000, -2, 1, 3, 7, 1000}) EXPECT_EQ(draw(TilePass::kAmongCharacters, row)[0], 0U);
  EXPECT_EQ(draw(TilePass::kAmongCharacters, 2), (std::array{CellColor(25), 0U, 0U}));
  // This chip carries both flags, and the one for above wins: it did not appear among the
  // characters.
  EXPECT_EQ(draw(TilePass::kAboveCharacters), (std::array{0U, CellColor(kAbove), 0U}));
}

TEST(Tilemap, AutoTileQuartersFollowTheirDigitsAndTheTimer) {
  MapStage stage(Game());
  TilemapRenderer renderer = Renderer(stage);
  // The last four digits choose the patterns of the upper left, upper right, lower left and lower
  // right quarter, here 4, 3, 2 and 1.
  stage.map.SetTile(1, 0, 0, 204321);
  stage.map.SetTile(1, 1, 0, 299059);
  stage.map.SetTile(1, 2, 0, 300000);
  stage.map.SetTile(1, 3, 0, 2'000'000'000);
  stage.map.animationTimer = 150;  // The second of three frames.
  const test::Picture frame = Frame(stage, renderer);
  // Pattern 4 starts in row 2 x 4 = 8, and the second frame in column 2. Lower quarters are one
  // row further down, right-hand ones one column further right.
  EXPECT_EQ(frame.At(7, 7), CellColor(8 * 6 + 2, kAutoShade));
  EXPECT_EQ(frame.At(8, 7), CellColor(6 * 6 + 3, kAutoShade));
  EXPECT_EQ(frame.At(7, 8), CellColor(5 * 6 + 2, kAutoShade));
  EXPECT_EQ(frame.At(8, 8), CellColor(3 * 6 + 3, kAutoShade));
  // What the image lacks is left out.
  EXPECT_EQ(frame.At(24, 0), CellColor(3, kAutoShade));
  // The digits 9, 5 and 9 name patterns beyond the five in the image, and the other two tiles have
  // no image at all. The ground must show through; in row 0 its chip equals the column.
  for (const Point at : {Point{16, 0}, {16, 8}, {24, 8}, {32, 0}, {48, 0}}) {
    EXPECT_EQ(frame.At(at.x, at.y), CellColor(at.x / 16));
  }

  const auto part = [&](TilePart kind, bool perQuarter, Point at = {1, 0}) {
    // The position counts half-tiles, so (1, 0) is the upper right quarter of tile (0, 0).
    return renderer.GetTilePart(stage.context, kind, at, 1, perQuarter);
  };
  EXPECT_EQ(part(TilePart::kPattern, true), 4);
  // Answers count patterns, frames and cells from 1, so the digits 4321 come back as 5432.
  EXPECT_EQ(part(TilePart::kPattern, false), 5432);
  EXPECT_EQ(part(TilePart::kFrame, false), 2);
  EXPECT_EQ(part(TilePart::kCycleLength, false), 60);
  EXPECT_EQ(part(TilePart::kCell, true), 1 + 6 * 6 + 3);
  // Half-tile (4, 0) lies in the tile whose image is missing, and the next position outside the
  // map; both answer -1.
  EXPECT_EQ(part(TilePart::kCell, true, {4, 0}), -1);
  EXPECT_EQ(part(TilePart::kPattern, true, {-1, 99}), -1);
}

// The timer moves on before the commands of a frame run; they are told of the frame that was drawn.
TEST(Tilemap, TileQueriesAnswerWithTheFrameLastDrawn) {
  MapStage stage(Game());
  TilemapRenderer renderer = Renderer(stage);
  stage.map.SetTile(1, 0, 0, 204321);
  stage.map.animationTimer = 19;  // Still the first of three frames.
  Frame(stage, renderer);
  stage.map.animationTimer = 20;
  const auto part = [&](TilePart kind) { return renderer.GetTilePart(stage.context, kind, {1, 0}, 1, true); };
  // The cycle of 60 gives each of the three frames 20 ticks, so a timer of 20 already belongs to
  // the second. The answer stays with the first, which is on the screen.
  EXPECT_EQ(part(TilePart::kFrame), 1);
  EXPECT_EQ(part(TilePart::kCell), 1 + 6 * 6 + 1);
}

TEST(Tilemap, ZoomsAboutItsCentreAtTheDrawScale) {
  MapStage stage(Game(), {.screenWidth = 256, .screenHeight = 192, .drawScale = 2, .chipSize = 16});
  TilemapRenderer renderer = Renderer(stage);
  // The centre is in game pixels and lands on screen pixel (64, 64) at the draw scale of 2. A tile
  // is 16 x 2 x 2 = 64 screen pixels wide, so its edges fall at multiples of 64, with smoothing or
  // without.
  stage.map.zoom = {200, {32, 32}};
  for (const bool smooth : {false, true}) {
    stage.screen.mapSmooth = smooth;
    const test::Picture frame = Frame(stage, renderer);
    EXPECT_EQ(frame.At(63, 63), CellColor(13));
    EXPECT_EQ(frame.At(64, 64), CellColor(2));
    EXPECT_EQ(frame.At(128, 127), CellColor(3));
  }
  stage.map.zoom.percent = 0;
  EXPECT_EQ(Frame(stage, renderer).At(64, 64), 0U);
}

TEST(Tilemap, ZoomedOutDrawsToTheScreensEdges) {
  MapStage stage(Game());
  TilemapRenderer renderer = Renderer(stage);
  stage.map.zoom = {50, {64, 48}};
  // Screen pixel (x, y) shows game pixel (64 + (x - 64) x 2, 48 + (y - 48) x 2).
  const test::Picture frame = Frame(stage, renderer);
  test::KeepDrawTarget("tiles-zoomed-out");
  // This is game pixel (184, 72), well past the 128 pixels that the screen shows without zoom, so
  // it is missing if the visible range ignores the zoom.
  EXPECT_EQ(frame.At(124, 60), CellColor(11)) << "column 11, row 4";
  EXPECT_EQ(frame.At(124, 92), CellColor(11)) << "column 11, row 8";
  EXPECT_EQ(frame.At(40, 92), CellColor(1)) << "column 1, row 8";
  EXPECT_EQ(frame.At(20, 60), 0U) << "left of the map";
}

TEST(Tilemap, ReportsOddImagesOnceAndDrawsOn) {
  MapStage stage(Game());
  TilemapRenderer renderer = Renderer(stage);
  // 160 pixels wide instead of 128. Its chips are still counted across all ten columns, so tile 39
  // is the last cell.
  test::WriteNumberedImage("wide.png", {10, 4}, {16, 16}, 0x33);
  test::WriteNumberedImage("narrow.png", {1, 3}, {8, 8});
  stage.map.tileSet = {.images = {"wide.png", "narrow.png", "gone.png"}};
  stage.map.SetTile(1, 0, 0, 39);
  stage.map.SetTile(1, 1, 0, 200000);
  stage.map.SetTile(1, 2, 0, 300000);
  Frame(stage, renderer);
  // Drawn a second time to show that the three faults, one for each image, are not reported again.
  const test::Picture frame = Frame(stage, renderer);
  EXPECT_EQ(frame.At(0, 0), CellColor(39, 0x33));
  EXPECT_EQ(frame.At(16, 0), CellColor(1, 0x33));
  EXPECT_EQ(stage.map.tileSet.flags.size(), 32U + 32);
  ASSERT_EQ(stage.errors.windows.size(), 3U);
  EXPECT_EQ(stage.errors.windows[0].message,
            FormatMessageText("基本タイルセットの横サイズが%dピクセルになっていません！ => 横%dピクセル", 128, 160));
}

TEST(Tilemap, ANegativeTileEndsTheGame) {
  test::GameBuilder game = Game();
  // Two bad tiles, but only the first one met is reported, as the game is already ending. The
  // message counts layers from 1, so layer 1 is told as 2.
  game.maps[0].layers.At(1, 2, 3) = game.maps[0].layers.At(1, 4, 4) = -7;
  MapStage stage(game);
  TilemapRenderer renderer = Renderer(stage);
  Frame(stage, renderer);
  ASSERT_EQ(stage.errors.windows.size(), 1U);
  EXPECT_EQ(stage.errors.windows[0].extra,
            FormatMessageText("　=>　タイルID %d 　座標(レイヤー%d X:%d Y:%d)", -7, 2, 2, 3));
  EXPECT_EQ(stage.system.sceneState, SceneState::kQuit);
  EXPECT_EQ(stage.system.exitCode, 1);
}

class TileImages : public testing::Test, protected MapStage {
 protected:
  // A chip's image is found 33 entries further on, so this tile uses entry 38 of the tile images.
  static constexpr int kTree = 5;

  static test::GameBuilder EmptyMap() {
    test::GameBuilder game;
    game.basic.tileSize = 16;
    game.AddMap({12, 40});
    return game;
  }

  TileImages() : MapStage(EmptyMap()) {
    test::WriteNumberedImage("tree.png", {1, 4}, {20, 24});
    screen.mapMode = MapMode::kTileImages;
    screen.tileImages.resize(40);
    screen.tileImages[38] = {.file = "tree.png", .offset = {-2, -8}, .frameCount = 4, .frameSpan = 10};
  }

  TilemapRenderer renderer{context};
};

TEST_F(TileImages, AreOffsetAnimatedAndDrawnInTheirTilesPass) {
  map.tileSet.flags[FlagIndexOf(kTree)] = kTileAmongCharacters;
  renderer.SetupTileSet(context);
  // The size is worked out from the file during setup: 96 pixels of height shared by 4 frames.
  EXPECT_EQ(screen.tileImages[38].frameSize, (varur::Size{20, 24}));
  map.SetTile(0, 2, 2, 6);  // It has no image.
  map.SetTile(1, 2, 2, kTree);
  // 65 / 10 is the seventh span, and 6 modulo 4 frames gives frame 2.
  map.animationTimer = 65;

  renderer.DrawLayers(context, TilePass::kGround);
  for (const int row : {-500, -2, 1, 500}) renderer.DrawLayers(context, TilePass::kAmongCharacters, row);
  EXPECT_EQ(ReadDrawTarget().At(30, 24), 0U);
  renderer.DrawLayers(context, TilePass::kAmongCharacters, 2);
  const test::Picture frame = ReadDrawTarget();
  // Tile (2, 2) starts at (32, 32), and the offset of (-2, -8) moves the image's corner to (30,
  // 24). The count below shows that the image is whole, although it is larger than its tile.
  EXPECT_EQ(frame.At(30, 24), CellColor(2));
  EXPECT_EQ(std::ranges::count(frame.pixels, CellColor(2)), 20 * 24);
}

// Index 1 is the empty tile's. Its plain value and the one of four corner patterns are never drawn.
TEST_F(TileImages, OtherPatternsOfTheEmptyTileShowItsImageInColumnsThatAreDrawn) {
  constexpr int kGrass = 0x55;
  test::WriteNumberedImage("grass.png", {1, 1}, {16, 16}, kGrass);
  screen.tileImages[1] = {.file = "grass.png"};
  renderer.SetupTileSet(context);
  // A tile with an image in the column is needed for the patterns above it to be drawn; column 6
  // gets none and stays empty.
  for (const int x : {1, 4}) map.SetTile(0, x, 2, kTree);
  map.SetTile(1, 1, 2, kEmptyTile + 1111);
  map.SetTile(1, 4, 2, kEmptyTile + 4444);
  map.SetTile(1, 6, 2, kEmptyTile + 1111);  // Alone in its column, which has nothing else to draw.
  const test::Picture frame = Frame(*this, renderer);
  EXPECT_EQ(frame.At(1 * 16 + 8, 40), CellColor(0, kGrass));
  EXPECT_EQ(frame.At(4 * 16 + 8, 40), CellColor(0));
  EXPECT_EQ(frame.At(6 * 16 + 8, 40), 0U);
}

// Counted as a chip, -5 would show the image of auto-tile 28. Only a map file can hold one.
TEST(TileImageMode, ANegativeTileShowsNothing) {
  test::GameBuilder game;
  game.basic.tileSize = 16;
  game.AddMap({12, 40}).layers.At(0, 2, 2) = -5;
  MapStage stage(game);
  test::WriteNumberedImage("tree.png", {1, 4}, {20, 24});
  stage.screen.mapMode = MapMode::kTileImages;
  stage.screen.tileImages.resize(40);
  stage.screen.tileImages[28] = {.file = "tree.png", .frameCount = 4, .frameSpan = 10};
  TilemapRenderer renderer{stage.context};
  renderer.SetupTileSet(stage.context);
  const test::Picture frame = Frame(stage, renderer);
  EXPECT_EQ(std::ranges::count(frame.pixels, 0U), std::ssize(frame.pixels));
  EXPECT_TRUE(stage.errors.windows.empty());
}

TEST_F(TileImages, ShowAtEveryScrollZoomAndTileChange) {
  renderer.SetupTileSet(context);
  for (const Point scroll : {Point{0, 0}, {0, 12}, {3, 30}}) {
    // 64 units are one tile of 16 pixels, so the tile set below always lands at (48, 32) on the
    // screen, and its image covers (56, 40).
    map.scroll = {scroll.x * 64, scroll.y * 64};
    EXPECT_EQ(Frame(*this, renderer).At(56, 40), 0U);
    map.SetTile(2, scroll.x + 3, scroll.y + 2, kTree);
    // SetupTileSet is not called again: a tile changed after a frame was drawn has to appear in
    // the next one.
    EXPECT_EQ(Frame(*this, renderer).At(56, 40), CellColor(0)) << scroll.y;
  }
  // With the scroll left at (3, 30) this last row lies at y = 144, below the screen. At half size
  // the image covers (23, 68) to (33, 80) and comes into view.
  map.SetTile(0, 6, 39, kTree);
  map.zoom.percent = 50;
  EXPECT_EQ(Frame(*this, renderer).At(28, 74), CellColor(0));
  map.zoom.percent = 0;
  EXPECT_EQ(Frame(*this, renderer).At(28, 74), 0U);
}

}  // namespace
}  // namespace kest
