/*
 * Checks how a character's state becomes an image: first the choice of the sheet cell and the sums
 * of fades and colour effects, then whole sprites on a small map. The numbered sheets give each
 * cell its own colour, so a test can tell which cell was drawn and, through Where, exactly which
 * pixels it covers. The sprite is drawn from the hero's current state, so the tests change that
 * state and draw again.
 */
#include "runtime/presentation/map/character_sprite.h"

#include <gtest/gtest.h>

#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_target.h"
#include "runtime/presentation/map/character_looks.h"
#include "support/map_stage/map_stage.h"

namespace kest {
namespace {

using test::CellColor;
using test::ColorDistance;
using varur::Rect;

TEST(CharacterLooks, ChoosesTheCell) {
  struct Case {
    SheetType type;
    bool eightDirections;
    Direction direction;
    bool walking;
    int pattern;
    int cell;
  };
  using enum SheetType;
  using enum Direction;
  // Cells count from 1, row by row. A walking sheet has 3 columns, doubled with eight directions,
  // where the diagonals use the right half: kDownRight in row 1 with pattern 2 gives 6 + 3 + 2 + 1
  // = 12. A standing column or three idling columns come before the walking ones, so kUpRight on
  // the widest sheet gives 3 x 12 + 6 + 3 + 2 + 1 = 48. Without eight directions a diagonal falls
  // back on one of the four rows.
  const Case cases[] = {
      {kStandingAndWalking, false, kLeft, false, 1, 5},
      {kStandingAndWalking, false, kLeft, true, 1, 7},
      {kWalking, true, kDownRight, true, 2, 12},
      {kWalking, true, kUpLeft, true, 0, 16},
      {kWalking, false, kUpLeft, true, 0, 7},
      {kWalking, false, kDownLeft, true, 0, 1},
      {kIdlingAndWalking, true, kUpRight, true, 2, 48},
      {kIdlingAndWalking, false, kUp, false, 1, 20},
      {kSingleImage, true, kUp, true, 2, 1},
  };
  for (const Case& c : cases) {
    Game_Character character;
    character.sheetType = c.type;
    character.eightDirections = c.eightDirections;
    character.direction = c.direction;
    // With this option the walking pattern runs even though the character stands still.
    character.options = c.walking ? kAnimatesStanding : 0;
    character.pattern = c.pattern;
    EXPECT_EQ(SheetCell(character, c.type, SheetColumns(character)), c.cell);
  }
}

TEST(CharacterLooks, AddsUpFadesAndColourEffects) {
  test::ScopedProcessState process;
  Game_Character character;
  EXPECT_FALSE(ColorEffectOffset(character));
  character.flash = {.color = 0xC86400, .framesLeft = 5, .totalFrames = 10};
  // A channel of 100 is neutral and 0 and 200 are the extremes. The flash (200, 100, 0) with half
  // its frames left gives 255 x 5 / 10 = 127 up in red and down in blue.
  EXPECT_EQ(ColorEffectOffset(character), (Rgb{127, 0, -127}));
  character.pulse = {.color = 0x64C8C8, .totalFrames = 10, .counter = 12};
  // A counter of 12 over 10 frames weighs 2 / 10, so the pulse adds 51 to green and blue, on top
  // of the flash: -127 + 51 = -76.
  EXPECT_EQ(ColorEffectOffset(character), (Rgb{127, 51, -76}));

  PlayerSettings().softModeFlag = 1;
  // Three of four frames are done, so the fade has reached -75.
  character.opacityFade = {.target = -100, .start = 0, .framesLeft = 1, .totalFrames = 4};
  EXPECT_EQ(ShownOpacity(character), 254 - 75);
}

// The hero's feet are at (56, 48), and its cells are 16 x 24.
class Sprites : public testing::Test, protected test::MapStage {
 protected:
  // Tile (3, 2) has its lower middle at (56, 48); the cell spreads 8 pixels to either side and 24
  // upwards. Right and bottom are exclusive.
  static constexpr Rect kBody{48, 24, 64, 48};
  static constexpr std::uint32_t kStanding = CellColor(1);

  static test::GameBuilder Game() {
    test::GameBuilder game;
    game.basic.tileSize = 16;
    game.basic.playerGraphic = "hero.png";
    game.basic.characterShadows = true;
    game.system[system_type::kShadows].AddRow({"shadow.png"});
    game.tileSets[0].images[0] = "base.png";
    game.AddMap({8, 6});
    game.StartAt(0, {3, 2});
    return game;
  }

  Sprites() : MapStage(Game()) { test::WriteNumberedImage("hero.png", {3, 4}, {16, 24}); }

  test::Picture Frame() {
    varur::ClearDrawTarget();
    sprite.Draw(context, hero);
    return test::ReadDrawTarget();
  }

  // The bounds of what has that colour.
  Rect Where(std::uint32_t color) {
    const test::Picture frame = Frame();
    // A colour that does not occur leaves these inverted bounds, which match no expected
    // rectangle.
    Rect bounds{1000, 1000, 0, 0};
    for (int y = 0; y < frame.size.height; ++y) {
      for (int x = 0; x < frame.size.width; ++x) {
        if (frame.At(x, y) != color) continue;
        bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1), y + 1};
      }
    }
    return bounds;
  }

  Game_Character& hero = play.world.player;
  CharacterSprite sprite;
};

TEST_F(Sprites, StandOnTheirFeetUnderZoomAndOffsets) {
  EXPECT_EQ(Where(kStanding), kBody);
  EXPECT_EQ(hero.cellSize, (varur::Size{16, 24}));
  hero.forcedCell = 12;
  EXPECT_EQ(Where(CellColor(11)), kBody);
  // The sheet has 12 cells, so 13 is out of range and the sprite goes back to its usual cell.
  hero.forcedCell = 13;

  map.pixelOffset = {4, 0};
  map.zoom = {50, {20, 20}};
  screen.characterOffsetY = 3;
  // The offset moves the feet to x = 60, which the zoom about (20, 20) brings to 40, and y = 48 to
  // 34. The character offset is added after the zoom, unscaled: 34 + 3 = 37.
  EXPECT_EQ(Where(kStanding), (Rect{36, 25, 44, 37}));
  EXPECT_EQ(errors.Text(), "");
}

TEST_F(Sprites, ShowAChipOrASingleImage) {
  test::WriteNumberedImage("base.png", {8, 2}, {16, 16}, 0x11);
  test::WriteNumberedImage("rock.single.png", {1, 1}, {30, 10}, 0x22);
  hero.tileGraphic = 9;
  EXPECT_EQ(Where(CellColor(9, 0x11)), (Rect{48, 32, 64, 48}));
  hero.tileGraphic = kNoTileGraphic;
  hero.SetGraphicFile("rock.single.png");
  // An image of its own size keeps the feet in place: 30 pixels wide about x = 56, and 10 high up
  // from y = 48.
  EXPECT_EQ(Where(CellColor(0, 0x22)), (Rect{41, 38, 71, 48}));
}

// What a command reads of a sprite whose graphic was taken away.
TEST_F(Sprites, AnEmptyGraphicCountsTheColumnsOfAWalkingSheetWithEightDirections) {
  hero.direction = Direction::kLeft;
  hero.pattern = 1;
  sprite.LoadChip(context, hero);
  EXPECT_EQ(sprite.Columns(), 3);
  EXPECT_EQ(Frame().At(56, 40), CellColor(3 + 1));

  hero.SetGraphicFile("");
  sprite.LoadChip(context, hero);
  EXPECT_EQ(sprite.Columns(), 2 * 3);
  EXPECT_EQ(Frame().At(56, 40), 0U);
  // Row 1 of a sheet with 6 columns, pattern 1, counted from 1.
  EXPECT_EQ(sprite.Cell(), 6 + 1 + 1);
  EXPECT_EQ(errors.Text(), "");
}

TEST_F(Sprites, SinkIntoBushesUnlessInTheAir) {
  map.tileSet.flags[FlagIndexOf(7)] = kTileBush;
  map.SetTile(1, 3, 2, 7);
  // The leftmost 4 pixels of each cell are opaque green and the rest is clear, so hero and overlay
  // can be sampled side by side.
  test::WriteGameImage("cape.png", {48, 96}, [](int x, int) { return x % 16 < 4 ? 0xFF00FF00 : 0; });
  hero.SetOverlay(0, "cape.png");
  for (const int zoom : {100, 200}) {
    // The lowest 8 pixels of the body sink, from y = 40 down. Zooming about (56, 40) keeps that
    // border in place, so the same rows serve for both zooms.
    map.zoom = {zoom, {56, 40}};
    const test::Picture frame = Frame();
    EXPECT_LE(ColorDistance(frame.At(56, 39), kStanding), 1);
    EXPECT_LE(ColorDistance(frame.At(56, 40), 0x00152A), 1);
    EXPECT_LE(ColorDistance(frame.At(56 - zoom * 7 / 100, 40), 0x00631C), 2) << "the overlay sinks too";
  }
  map.zoom = {};
  // One pixel above the ground is enough to leave the bush.
  hero.height = 1;
  EXPECT_EQ(Frame().At(56, 44), kStanding);
}

TEST_F(Sprites, ShadowsShrinkWithHeight) {
  test::WriteNumberedImage("shadow.png", {3, 4}, {20, 8}, 0x11);
  hero.shadow = 1;
  hero.height = 16;
  // The shadow stays on the ground and shrinks from 20 x 8 to 12 x 4, while the body rises by the
  // full 16 pixels.
  EXPECT_EQ(Where(CellColor(1, 0x11)), (Rect{50, 42, 62, 46}));
  EXPECT_EQ(Where(kStanding), (Rect{48, 8, 64, 32}));
}

TEST_F(Sprites, ColourEffectsDimAndAddThenRestoreTheTone) {
  screen.tone = {-50, 0, 0};
  hero.flash = {.color = 0x64C832, .framesLeft = 1, .totalFrames = 1};
  EXPECT_LE(ColorDistance(Frame().At(56, 40), 0x028040), 1);
  // The brightness colour is state of the drawing library that outlives the call. If the flash
  // left its own there, whatever is drawn next would be tinted; 205 is 255 with the tone's -50.
  const varur::Rgba brightness = varur::GetBrightnessColor();
  EXPECT_EQ((Rgb{brightness.red, brightness.green, brightness.blue}), (Rgb{205, 255, 255}));
}

TEST_F(Sprites, OverlaysOutliveARebuildAndMisfitsAreDropped) {
  test::WriteNumberedImage("coat.png", {3, 4}, {16, 24}, 0x11);
  test::WriteNumberedImage("misfit.png", {3, 4}, {16, 16});
  hero.SetOverlay(0, "coat.png");
  hero.SetOverlay(1, "misfit.png");
  Frame();
  // After this the old image handles are gone, and the new sprite has only the names kept in the
  // character to load from.
  graphics.FreeAllGraphics();
  sprite = {};
  EXPECT_EQ(Where(CellColor(1, 0x11)), kBody);
  // The misfit's name was cleared when its 16 x 16 cells did not match the sheet's 16 x 24, so the
  // rebuild does not try it again.
  ASSERT_EQ(errors.windows.size(), 1U);
  EXPECT_EQ(errors.windows[0].location, "misfit.png");
  EXPECT_EQ(hero.overlays[1], "");
}

TEST_F(Sprites, AMissingSheetIsReportedOnce) {
  Frame();
  hero.SetGraphicFile("gone.png");
  for (int frame = 0; frame < 2; ++frame) EXPECT_EQ(Frame().At(56, 40), 0U);
  EXPECT_EQ(errors.windows.size(), 1U);
}

}  // namespace
}  // namespace kest
