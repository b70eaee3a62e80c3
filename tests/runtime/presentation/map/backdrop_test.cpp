/*
 * Draws distant views and fogs over a cleared target and checks which pixel of the image appears
 * where. The image encodes its own coordinates in its colours, so drift, parallax, zoom and
 * wrapping can be read from single pixels. The settings live in the screen, not in the Backdrop,
 * which follows them when it is loaded or drawn.
 */
#include "runtime/presentation/map/backdrop.h"

#include <gtest/gtest.h>

#include "media/graphics/draw_target.h"
#include "media/graphics/graph.h"
#include "support/map_stage/map_stage.h"

namespace kest {
namespace {

// Each pixel of the sky tells where it lies in the image.
constexpr std::uint32_t Sky(int x, int y) { return x << 16 | y << 8; }

class Backdrops : public testing::Test, protected test::MapStage {
 protected:
  static test::GameBuilder Game() {
    test::GameBuilder game;
    game.AddMap({8, 6});
    // The file is followed by its motion along x and y, in eighths of a pixel per step, and by the
    // parallax divisor. The fog tests take their rows from this table too.
    game.system[system_type::kDistantViews].AddRow({"sky.png", 8, -16, 0});
    game.system[system_type::kDistantViews].AddRow({"gone.png", 0, 0, 0});
    return game;
  }

  Backdrops() : MapStage(Game()) { test::WritePng("Data/sky.png", test::MakeImage({128, 96}, Sky)); }

  test::Picture Frame(Backdrop& backdrop) {
    varur::ClearDrawTarget();
    backdrop.Draw(context);
    return test::ReadDrawTarget();
  }

  Backdrop view{BackdropKind::kDistantView};
  Backdrop fog{BackdropKind::kFog};
};

TEST_F(Backdrops, DriftAndWrapRoundTheirEdges) {
  screen.distantView.number = 0;
  view.Load(context);
  // Load has already taken the first step, so these nine make ten: 80 eighths are 10 pixels to the
  // right and -160 are 20 up. Pixel x therefore shows image column x - 10, which is x + 118 modulo
  // 128.
  for (int frame = 1; frame < 10; ++frame) view.UpdateScroll(context);
  const test::Picture frame = Frame(view);
  for (int y = 0; y < 96; ++y) {
    for (int x = 0; x < 128; ++x) ASSERT_EQ(frame.At(x, y), Sky((x + 118) % 128, (y + 20) % 96)) << x << ", " << y;
  }

  // The zoom is centred where the image's corner (0, 0) lies after the drift, so the wrap stays at
  // that point. Four screen pixels further on are two image pixels.
  map.zoom = {200, {10, 76}};
  const test::Picture zoomed = Frame(view);
  EXPECT_EQ(zoomed.At(9, 75), Sky(127, 95));
  EXPECT_EQ(zoomed.At(14, 80), Sky(2, 2));
  EXPECT_EQ(varur::GetGraphHandleCount(), 2);
}

TEST_F(Backdrops, KeepTheirOwnSpeedRulesAtHalfRate) {
  SetGameProfile({.screenWidth = 128, .screenHeight = 96, .frameDivisor = 2});
  screen.distantView.number = screen.fog.number = 0;
  view.Load(context);
  fog.Load(context);
  // With a frame divisor of 2 the same speed of 8 is doubled for the distant view and halved for
  // the fog.
  EXPECT_EQ(view.Offset().x, 16);
  EXPECT_EQ(fog.Offset().x, 4);
}

TEST_F(Backdrops, AFileTextWinsOverTheOldNumberAndCarriesTheMotion) {
  screen.distantView.number = 1;
  screen.distantView.SetFileText("sky.png\r\n8\r\n0\r\n2");
  Frame(view);
  EXPECT_EQ(screen.distantView.number, BackdropSettings::kByFileText);
  EXPECT_EQ(screen.distantView.fileText, "sky.png");

  map.scroll = {4 * 1000, 4 * 20};
  view.UpdateScroll(context);
  // Four scroll units make a pixel, so the map stands at (1000, 20), which the divisor 2 turns
  // into (500, 10). The drift of one pixel to the right takes 1 off.
  EXPECT_EQ(Frame(view).At(0, 0), Sky((500 - 1) % 128, 10));

  screen.distantView.SetFileText("sky.png\n0\n0\n-5000");
  Frame(view);
  EXPECT_EQ(screen.distantView.parallaxDivisor, -999);
  // A new Backdrop has loaded nothing yet, but the settings on the screen are enough for it to
  // draw the same image.
  Backdrop afterTransfer(BackdropKind::kDistantView);
  EXPECT_NE(Frame(afterTransfer).At(50, 50), 0U);
  screen.distantView.ShowStill("");
  EXPECT_EQ(Frame(view).At(50, 50), 0U);
  EXPECT_EQ(errors.Text(), "");
}

TEST_F(Backdrops, FogBlendsByItsOpacity) {
  screen.fog.ShowStill("sky.png");
  screen.fogOpacity = 128;
  EXPECT_LE(test::ColorDistance(Frame(fog).At(100, 80), Sky(50, 40)), 1);
  screen.fogBlendKind = 1;
  // Drawn without clearing, on top of the half-strength fog: this blend kind adds, so 50 + 50 and
  // 40 + 40 restore the full colour.
  fog.Draw(context);
  EXPECT_LE(test::ColorDistance(test::ReadDrawTarget().At(100, 80), Sky(100, 80)), 2);
}

TEST_F(Backdrops, MissingAndSmallImagesAreReportedOnce) {
  test::WritePng("Data/small.png", test::MakeImage({128, 95}, Sky));
  screen.fog.number = 1;
  for (int frame = 0; frame < 2; ++frame) Frame(fog);
  ASSERT_EQ(errors.windows.size(), 2U);
  EXPECT_EQ(errors.windows[1].message, FormatMessageText("フォグ画像%d番に変更されましたが、画像がありません！", 1));

  screen.distantView.SetFileText("gone.png");
  for (int frame = 0; frame < 2; ++frame) Frame(view);
  EXPECT_EQ(errors.windows.size(), 4U);
  screen.distantView.SetFileText("small.png");
  // One row too low for the screen, the image is reported but still drawn; the missing ones draw
  // nothing.
  for (int frame = 0; frame < 2; ++frame) EXPECT_EQ(Frame(view).At(9, 9), Sky(9, 9));
  EXPECT_EQ(errors.windows.size(), 5U);
}

}  // namespace
}  // namespace kest
