// The debug text, the rarer settings, and the end of a run.
#include <string_view>

#include "runtime/catalogue/messages.h"
#include "runtime/interpreter/command_call.h"
#include "runtime/interpreter/commands/handlers.h"
#include "runtime/presentation/text/code_conversions.h"
#include "runtime/support/debug_log.h"
#include "runtime/support/settings.h"
#include "runtime/support/text_operations.h"

namespace kest::commands {
namespace {

constexpr int kRestartedByCommand = 2;

// Without a match the text stays whole, so several prefixes can be tried in turn on the same view.
bool TakePrefix(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// False for a text that is no such request.
bool SwitchPictureWatch(std::string_view text, PictureWatchSettings& watch) {
  // The view is a copy, so the caller still has the full text. "PictureWatch:ON=12" is cut down to
  // "12", which adds picture 12 to the watched numbers; "PictureWatch:OFF=12" takes it out again.
  if (!TakePrefix(text, "PictureWatch:")) return false;
  if (TakePrefix(text, "ON=")) {
    watch.numbers.insert(TextToInt(text));
    AddDebugLogLine(FormatMessageText("# 開始 ﾋﾟｸﾁｬ番号監視 %d", TextToInt(text)));
  } else if (TakePrefix(text, "OFF=")) {
    watch.numbers.erase(TextToInt(text));
    AddDebugLogLine(FormatMessageText("# 終了 ﾋﾟｸﾁｬ番号監視 %d", TextToInt(text)));
  } else {
    // Nothing has been changed at this point, so the caller logs the line like any other text.
    return false;
  }
  // The level follows from the set: 1 while a number is watched, 0 once the last one is gone.
  watch.level = watch.numbers.empty() ? 0 : 1;
  return true;
}

}  // namespace

void WriteDebugText(CommandCall& call) {
  const std::string text = call.Text();
  if (!SwitchPictureWatch(text, call.game.pictureWatch)) AddDebugLogLine(RestoreBackslashCodes(text));
}

void SetMapMode(CommandCall& call) {
  // A mode beyond kTileImages gives nothing, and then neither the mode nor the tile set flag
  // changes.
  const auto mode = call.Option(MapMode::kTileImages);
  if (!mode) return;
  call.game.screen.mapMode = *mode;
  call.game.system.tileSetChanged = true;
}

void FreezeMap(CommandCall& call) {
  const bool frozen = call.Switch();
  // The substitute is captured while mapVisible still has its old value. Hiding the map first
  // would change the state that the capture finds.
  if (frozen) call.game.system.transition.CaptureSubstituteScreen();
  call.game.screen.mapVisible = !frozen;
}

void HideScene(CommandCall& call) { call.game.system.sceneHidden = call.Switch(); }

void SuppressDrawing(CommandCall& call) { call.game.system.drawingSuppressed = call.Switch(); }

void AllowCursorLock(CommandCall& call) { call.game.system.mouseLockAllowed = call.Switch(); }

void SetFontFace(CommandCall& call) {
  Game& game = call.game;
  const auto slot = call.InRange(call.Number(), 0, ScreenState::kFaceSlots - 1);
  // The slot is checked before use, from 0 to kFaceSlots - 1; for a bad one no face is set.
  if (slot) game.fonts.SetFontFaceSlot(*slot, call.Name(), game.data.basic, game.screen);
}

// Numbers outside 0 and 1 are clamped, so 5 counts as 1. The choice is kept with the screen state
// and applied to the messages at once.
void SetLanguage(CommandCall& call) {
  call.game.screen.languageOverride = call.Clamped(0, 1);
  SetMessageLanguage(LanguageFromNumber(call.game.screen.languageOverride));
}

// This is only a request; no picture is taken here.
void CaptureMap(CommandCall& call) { call.game.screen.Capture(CaptureSlot::kMap).requested = true; }

void WriteSettings(CommandCall& call) { WriteGameIni(0, call.game.screen.frameSkip); }

void ResetGame(CommandCall& call) {
  // Set before the run ends. LoadReplay also ends in kReset but gives no cause.
  call.game.session.restartCause = kRestartedByCommand;
  call.interpreter.EndRun(SceneState::kReset);
}

void EndGame(CommandCall& call) { call.interpreter.EndRun(SceneState::kQuit); }

}  // namespace kest::commands
