#include "runtime/shell/function_keys.h"

#include <ranges>
#include <utility>

#include "media/font/default_font.h"
#include "media/graphics/screen.h"
#include "media/window/window.h"
#include "runtime/catalogue/messages.h"
#include "runtime/shell/debug/debug_window.h"
#include "runtime/shell/debug/picture_pages.h"
#include "runtime/shell/debug/variable_pages.h"
#include "runtime/shell/host.h"
#include "runtime/shell/overlay.h"
#include "runtime/shell/screenshot.h"
#include "runtime/shell/window_size.h"
#include "runtime/support/clipboard.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/settings.h"
#include "runtime/support/text_chunks.h"

namespace kest {
namespace {

constexpr int kFrameSkipLevels = 3;
constexpr int kRestartedByKey = 1;

bool IsPressed(const Game& game, int functionKey) { return game.session.input.FunctionKey(functionKey).pressed; }

// The choice under the cursor, or else the foremost text under the mouse that has begun to show. Null when there is
// neither.
const std::string* FindSelectedText(Game& game) {
  const int choice = game.system.choiceSelection;
  if (choice >= 0 && choice < SystemState::kMaxChoices) return &game.system.choiceTexts[choice];
  for (Picture& picture : game.pictures.ByNumber() | std::views::reverse)
    if (picture.IsText() && picture.text->Reveal().progress >= 1 && game.IsUnderMouse(picture))
      return &picture.Content();
  return nullptr;
}

void CopySelectedTextToClipboard(Game& game) {
  if (PlayerSettings().selectedTextToClipBoardF2 != 1 || PlayerSettings().clipBoardUse < 1) return;
  if (const std::string* text = FindSelectedText(game))
    CopyTextToClipboard(CompiledTextToPlain(CompiledTextToPlain(*text)));
}

void StepFrameSkip(ScreenState& screen) {
  screen.SetFrameSkip((screen.frameSkip + 1) % kFrameSkipLevels);
  PlayerSettings().frameSkip = screen.frameSkip;
}

void StepInformationMode(SystemState& system) {
  system.informationMode = static_cast<InformationMode>((std::to_underlying(system.informationMode) + 1) % 2);
}

void ToggleCursorLock(SystemState& system) {
  system.mouseLock = !system.mouseLock;
  system.ClipMouseCursor();
  system.informationMode = InformationMode::kRewriteTitle;
}

void ShowReloadNotice(const Game& game) {
  constexpr struct {
    int top;
    MessageKey text;
  } kLines[] = {
      {150,
       "【注意】テストプレイ時はShiftを押しながらF11で全画面化になります"
       "（【非テストプレイ時】ならF11だけで全画面化です！）"},
      {168, "・マップファイル"},
      {186, "・タイルセット設定"},
      {204, "・ユーザデータベース・システムデータベース"},
      {222, "・コモンイベント"},
      {249, "以上のファイルを最新版に更新しています。"},
      {294, "※可変データベースは更新されませんのでご注意下さい。"},
  };
  overlay::Begin(game);
  overlay::Fill(ScreenRect(), overlay::kBlack, 180);
  varur::SetDefaultFontSize(10);
  for (const auto& line : kLines) overlay::Write({50, line.top}, GetMessageText(line.text), {200, 200, 255});
  overlay::RestoreFontSize(game);
  varur::FlipScreen();
}

// The next step completes it, as it does a load.
void ReloadData(GameRun& run) {
  ShowReloadNotice(run.game);
  ReloadTestPlayData(run.interpreter.Context());
  run.game.system.resetInProgress = true;
  run.clearScreenAfterLoad = true;
}

F11Action ChooseF11Action(const Game& game) {
  if (TestPlayMode()) return game.session.input.shift.held ? F11Action::kSwitchFullScreen : F11Action::kReloadData;
  return game.data.basic.permissions.f11 ? F11Action::kSwitchFullScreen : F11Action::kNone;
}

void NoteF11(GameRun& run) {
  if (!IsPressed(run.game, 11)) return;
  run.pendingF11 = ChooseF11Action(run.game);
  if (run.pendingF11 == F11Action::kReloadData) run.interpreter.StopFrame();
}

void HandleF11(GameRun& run) {
  NoteF11(run);
  switch (std::exchange(run.pendingF11, F11Action::kNone)) {
    case F11Action::kSwitchFullScreen: return SwitchFullScreen(run.game);
    case F11Action::kReloadData: return ReloadData(run);
    case F11Action::kNone: return;
  }
}

// Nothing is freed here: the restart loop lets go of the whole game.
void HandleF12(GameRun& run) {
  Game& game = run.game;
  if (!IsPressed(game, 12) || PlayerSettings().f12Reset == 0 || !game.data.basic.permissions.f12) return;
  game.session.restartCause = kRestartedByKey;
  overlay::Begin(game);
  overlay::Fill(ScreenRect(), overlay::kBlack);
  varur::FlipScreen();
  run.interpreter.EndRun(SceneState::kReset);
}

// The key opens the start menu, which may cost a full-screen game its images.
void HandleWindowsKey(GameRun& run) {
  bool& wasPressed = run.shell.windowsKeyWasPressed;
  if (wasPressed && varur::IsWindowActive() && PlayerSettings().windowModeFlag == 0) {
    RecoverFullScreen(run.game);
    wasPressed = false;
  }
  wasPressed |= run.game.session.input.windowsKey.pressed;
}

bool IsScreenshotWanted(const Game& game) {
  if (!varur::IsWindowActive() || PlayerSettings().screenShotFlag == 0 || !game.data.basic.permissions.screenshots)
    return false;
  const InputState& input = game.session.input;
  return input.screenshotKey.held || (input.enabled.keys[varur::key::kPrintScreen] && host::IsPrintScreenDown());
}

}  // namespace

void HandleFunctionKeys(GameRun& run) {
  Game& game = run.game;
  const FunctionKeyPermissions& allowed = game.data.basic.permissions;
  if (IsPressed(game, 2)) CopySelectedTextToClipboard(game);
  if (IsPressed(game, 3) && TestPlayMode()) ToggleDebugWindow();
  if (IsPressed(game, 4) && allowed.f4) {
    StepWindowSize(game);
    game.system.ClipMouseCursor();
  }
  if (IsPressed(game, 5) && allowed.f5) StepFrameSkip(game.screen);
  if (IsPressed(game, 8) && allowed.f8) StepInformationMode(game.system);
  if (IsPressed(game, 7) && TestPlayMode()) ShowPictureDetailPages(run);
  if (IsPressed(game, 9) && game.system.mouseLockAllowed) ToggleCursorLock(game.system);
  if (IsPressed(game, 9) && TestPlayMode()) ShowVariablePages(run);
  if (game.system.sceneState == SceneState::kQuit) return;  // The window was closed over those pages.

  HandleF11(run);
  HandleF12(run);
  HandleWindowsKey(run);
  if (IsScreenshotWanted(game)) TakeScreenshot(run);
}

bool LeaveByFunctionKey(GameRun& run) {
  NoteF11(run);
  HandleF12(run);
  const InputState& input = run.game.session.input;
  return input.FunctionKey(11).held || input.FunctionKey(12).held;
}

}  // namespace kest
