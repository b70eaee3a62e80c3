#include "runtime/shell/frame_step.h"

#include "media/graphics/draw_target.h"
#include "media/graphics/screen.h"
#include "media/window/window.h"

namespace kest {
namespace {

// Games up to this version move the player in one go, after the events, and scroll the backdrops last.
constexpr int kLastDataVersionWithOldOrder = 230;

void ResetScene(Game& game) {
  game.graphics.FreeAllGraphics();
  game.scene.Reset(game.MapContext(), game.world.player);
}

void TransferToPendingPosition(GameRun& run) {
  Game& game = run.game;
  const WorldContext& context = run.interpreter.Context();
  const TransferTarget target = game.system.pendingTransferTarget;
  game.system.transferPending = false;

  const bool mapChanges = target.mapId != game.world.map.Id() || target.mapId == Game_Map::kNone;
  if (mapChanges) {
    game.sound.ReleaseIdle();
    if (!game.world.map.Setup(context, target.mapId)) {
      game.system.exitCode = 1;
      return run.Quit();
    }
    game.world.map.PlayMapMusic(run.interpreter);
  }
  PlacePlayer(context, target.position, Followers::kLeftBehind);
  UpdateEvents(context);
  if (mapChanges) ResetScene(game);
  game.world.player.GatherFollowers(game.world.map);
}

// A load has replaced the game's state, but not yet what is shown and heard.
void CompleteLoad(GameRun& run) {
  Game& game = run.game;
  const Database& system = game.data.databases.system;
  game.choiceWindow.Reset(game.system, game.world);
  ResetScene(game);
  game.choiceWindow.LoadChoiceCursorImage(system);
  game.messageWindow.Reset(game.system, game.world);
  game.messageWindow.LoadMessageWaitCursor(system);
  game.system.resetInProgress = false;
  game.sound.ResumeSavedSounds();

  LoadCommonEvents(game.data.commonEvents);
  run.interpreter.PrecompileCommonEvents();
  UpdateEvents(run.interpreter.Context(), Appearance::kKeep);

  if (std::exchange(run.clearScreenAfterLoad, false)) {
    varur::ClearDrawTarget();
    varur::FlipScreen();
  }
}

void UpdateBackground(Game& game, const WorldContext& context) {
  game.scene.UpdateBackdrops(game.MapContext());
  game.session.downloader->PollDownload(game, context);
}

void UpdatePresentation(Game& game) {
  game.choiceWindow.Update(game.ContextForWindows());
  game.messageWindow.Update(game.ContextForWindows());
  game.pictures.UpdateAll(game.ContextForPictures());
  game.sound.Update();
  game.system.transition.Update();
  if (varur::IsWindowActive()) game.system.ClipMouseCursor();
  game.screen.UpdateTone();
}

bool UpdateLogic(GameRun& run) {
  Game& game = run.game;
  Game_Player& player = game.world.player;
  const WorldContext& context = run.interpreter.Context();
  const bool oldOrder = game.data.basic.dataVersion <= kLastDataVersionWithOldOrder;

  UpdateEvents(context);
  if (!oldOrder) {
    player.UpdateInput(context, ReadPlayerInput(game.session.input));
    UpdateBackground(game, context);
  }
  run.interpreter.RunMainFrame();
  RunParallelCommonEvents(context);
  if (run.interpreter.StopFrameFlag() || game.system.resetInProgress || game.system.sceneState == SceneState::kQuit)
    return false;

  if (oldOrder) player.UpdateInput(context, ReadPlayerInput(game.session.input));
  player.UpdateMotion(context);
  if (game.system.transferPending) TransferToPendingPosition(run);
  UpdatePresentation(game);
  if (oldOrder) UpdateBackground(game, context);
  return true;
}

}  // namespace

bool StepFrame(GameRun& run) {
  Game& game = run.game;
  run.interpreter.ClearStopFrameFlag();
  if (game.world.map.Id() == Game_Map::kNone) TransferToPendingPosition(run);
  if (game.system.sceneState == SceneState::kQuit) return false;
  if (game.system.resetInProgress) CompleteLoad(run);

  game.screen.frameCounter =
      (game.screen.frameCounter % ScreenState::kFrameCounterPeriod + 1) % ScreenState::kFrameCounterPeriod;
  if (std::exchange(game.system.tileSetChanged, false))
    game.scene.Tiles(game.MapContext()).SetupTileSet(game.MapContext());
  if (!UpdateLogic(run)) return false;

  if (game.system.sceneState == SceneState::kRunning) run.interpreter.Saves().FlushPendingSaveWrites();
  if (game.system.reloadSprites) game.scene.ReloadEventSprites(game.MapContext());
  return true;
}

}  // namespace kest
