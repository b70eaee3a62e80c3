#include "runtime/shell/game_run.h"

#include "media/graphics/draw_target.h"
#include "media/graphics/mask.h"
#include "media/window/window.h"
#include "runtime/shell/start_up_title.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/settings.h"

namespace kest {
namespace {

std::optional<GameData> LoadGameData(const BasicData& basic, std::optional<Databases> databases) {
  GameData data{.basic = basic};
  if (!LoadCommonEvents(data.commonEvents)) return std::nullopt;
  ShowStartUpGauge(StartUpStep::kCommonEvents);
  if (databases) {
    data.databases = std::move(*databases);
  } else if (!LoadDatabases(data.databases)) {
    return std::nullopt;
  }
  if (!LoadTileSets(data.tileSets)) return std::nullopt;
  ShowStartUpGauge(StartUpStep::kTileSets);
  return data;
}

TransferTarget StartPosition(const Database& system) {
  constexpr int kFarthestTile = 1 << 20;
  const auto item = [&](int number) { return system.GetInt(system_type::kPositions, 0, number); };
  const auto halfTiles = [&](int number) { return 2 * std::clamp(item(number), -kFarthestTile, kFarthestTile); };
  return {item(0), {halfTiles(1), halfTiles(2)}};
}

// Errors stay silent here, since the scene is not running yet.
void PrepareScreen(Game& game, bool pointerShown) {
  varur::SetDrawTargetScreen(varur::kBackScreen);
  varur::SetMouseCursorVisible(pointerShown);
  game.masks.CreateMaskScreen();
  game.masks.FreeAllTransitionMasks();  // The library still holds what the last run stamped.
  varur::EnableMaskScreen(false);
  game.system.transition.CreateTransitionBuffers();
  game.LoadWindowImages();
  game.fonts.ChooseDefaultFonts(game.data.basic, game.screen);
  game.icons.LoadIconImages();

  game.screen.SetFrameSkip(PlayerSettings().frameSkip);
  PlayerSettings().frameSkip = game.screen.frameSkip;
  game.system.informationMode = TestPlayMode() ? InformationMode::kFrameRate : InformationMode::kRewriteTitle;
}

}  // namespace

std::unique_ptr<GameRun> GameRun::Load(Session& session, ShellSession& shell, const BasicData& basic, FrameClock& clock,
                                       std::optional<Databases> databases) {
  auto data = LoadGameData(basic, std::move(databases));
  if (!data) return nullptr;
  session.replay.Restart();
  ResetInputState(session.input);
  return std::make_unique<GameRun>(session, shell, std::move(*data), clock);
}

std::unique_ptr<GameRun> GameRun::Start(Session& session, ShellSession& shell, const BasicData& basic,
                                        FrameClock& clock, std::optional<Databases> databases) {
  auto run = Load(session, shell, basic, clock, std::move(databases));
  if (run) run->Prepare();
  return run;
}

void GameRun::Prepare(bool pointerShown) {
  PrepareScreen(game, pointerShown);
  interpreter.PrecompileCommonEvents();
  ShowStartUpGauge(StartUpStep::kPrecompiled);
}

void GameRun::Begin() {
  game.system.sceneState = SceneState::kRunning;
  game.system.pendingTransferTarget = StartPosition(game.data.databases.system);
}

void GameRun::Quit() {
  interpreter.StopFrame();
  game.system.sceneState = SceneState::kQuit;
}

}  // namespace kest
