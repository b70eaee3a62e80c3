#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_target.h"
#include "runtime/presentation/screen/screen_color.h"
#include "runtime/shell/frame_step.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

using namespace varur;

void DrawMap(Game& game, const PictureContext& pictures) {
  ApplyToneBrightness(game.screen.tone);
  if (game.screen.mapVisible) {
    game.scene.Draw(game.MapContext(), game.world.player,
                    [&](PictureBand band) { game.pictures.DrawBand(pictures, band); });
  } else {
    SetBlendModeAndParam(BlendMode::kNone, 255);
    DrawGraphAt({0, 0}, game.system.transition.SubstituteScreen(), false);
  }
  DrawToneAddition(game.screen.tone);
  SetBrightnessColor(255, 255, 255);
  SetDrawInterpolationMode(static_cast<Interpolation>(RuntimeInterpolationMode()));
  SetBlendModeAndParam(BlendMode::kNone, 255);

  game.filters.ApplyFilters(game.screen, FilterStage::kAfterMap);
  CaptureMapForPictures(pictures);
}

void DrawPicturesAndWindows(Game& game, const PictureContext& pictures) {
  game.pictures.DrawBand(pictures, PictureBand::kBehindWindows);
  SetBrightnessColor(255, 255, 255);
  game.messageWindow.Draw(game.ContextForText());
  game.choiceWindow.Draw(game.ContextForText());
  game.pictures.DrawBand(pictures, PictureBand::kFront);
  SetDrawInterpolationMode(Interpolation::kNearest);
}

}  // namespace

void DrawFrame(GameRun& run) {
  Game& game = run.game;
  game.filters.ApplyFilters(game.screen, FilterStage::kBeforeFrame);
  ClearDrawTarget();
  SetDrawInterpolationMode(Interpolation::kNearest);

  if (game.system.sceneHidden) {
    game.system.transition.DrawTransition();
  } else {
    const PictureContext pictures = game.ContextForPictures();
    DrawMap(game, pictures);
    DrawPicturesAndWindows(game, pictures);
    DrawFlash(game.screen);
    game.system.transition.DrawTransition();
    run.interpreter.DrawKeyInput();
  }

  run.shell.statusLine.UpdateTitleAndDebugInfo(run);
  game.filters.ApplyFilters(game.screen, FilterStage::kAfterFrame);
  game.system.reloadSprites = false;
}

}  // namespace kest
