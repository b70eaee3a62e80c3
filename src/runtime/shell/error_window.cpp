#include "runtime/shell/error_window.h"

#include "media/base/bytes.h"
#include "media/font/draw_text.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_target.h"
#include "media/graphics/screen.h"
#include "media/io/disk.h"
#include "media/window/window.h"
#include "runtime/catalogue/messages.h"
#include "runtime/shell/debug/debug_window.h"
#include "runtime/shell/function_keys.h"
#include "runtime/shell/modal_wait.h"
#include "runtime/shell/overlay.h"
#include "runtime/support/debug_log.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/text_encoding.h"
#include "runtime/support/text_operations.h"

namespace kest {
namespace {

using namespace varur;

constexpr int kBandTop = 192;
constexpr int kBandBottom = 288;
constexpr Rgb kBandColor{0, 50, 0};
constexpr int kBandOpacity = 240;
constexpr int kTextLeft = 10;
constexpr int kMessageTop = 200;
constexpr int kLocationTop = 234;
constexpr int kExtraTop = 260;
constexpr int kLineHeight = 10;
constexpr int kPassesUntilHeldKeyCounts = 10;

std::u16string ErrorLogPath() { return Utf8ToWide(ExecutableFolder() + "Game_ErrorLog.txt"); }

// Lines end as those of "Game.ini" do, with a doubled carriage return.
void AppendErrorLogLine(std::string_view text) {
  auto file = disk::OpenForWriting(ErrorLogPath());
  if (!file) {
    DeleteErrorLog();
    file = disk::OpenForWriting(ErrorLogPath());
  }
  if (file) file->WriteAt(file->Size(), AsBytes(ReplaceAll(std::string(text) + "\r\n", "\n", "\r\n")));
}

// The player knows where the game lies, and the band is narrow.
void DropGameFolder(ErrorReport& report) {
  const std::string& folder = ExecutableFolder();
  if (const auto at = report.message.find(folder); at != std::string::npos) report.message.erase(0, at + folder.size());
  for (std::string* text : {&report.location, &report.extra})
    if (text->starts_with(folder)) text->erase(0, folder.size());
}

void DrawLine(int top, std::string_view text) { overlay::Write({kTextLeft, top}, text); }

void DrawInHalvesIfWide(int top, std::string_view text) {
  if (MeasureTextWidthDefaultFont(text) < ScreenWidth()) return DrawLine(top, text);
  const std::string_view firstHalf = LeadingCharacters(text, text.size() / 2);
  DrawLine(top, firstHalf);
  DrawLine(top + kLineHeight, text.substr(firstHalf.size()));
}

void ShowBand(const ErrorReport& report) {
  overlay::UseSmallFont();

  // An error may come while a frame is being drawn into a graph, where the band would never be seen.
  const int target = GetDrawTargetScreen();
  if (target != kBackScreen) SetDrawTargetScreen(kBackScreen);

  // The band takes the brightness in force, as the frame it lies over did; its texts come at full brightness.
  overlay::Fill({0, kBandTop, ScreenWidth(), kBandBottom}, kBandColor, kBandOpacity);
  SetBrightnessColor(255, 255, 255);
  DrawInHalvesIfWide(kMessageTop, report.message);
  DrawInHalvesIfWide(kLocationTop, report.location);
  DrawLine(kExtraTop, report.extra);
  FlipScreen();

  if (target != kBackScreen) SetDrawTargetScreen(target);
}

void AddToDebugLog(const ErrorReport& report, const CommandLocation& last) {
  AddDebugLogLine(report.message);
  AddDebugLogLine(report.location);
  AddDebugLogLine(report.extra + DescribeForDebugLog(last));
}

// A key that was already down counts only after a moment, so that the band is at least seen.
bool WaitForDismissal(GameRun& run) {
  PressOrHold decide(kPassesUntilHeldKeyCounts);
  return WaitModally(run, [&](const InputState& input) {
    return LeaveByFunctionKey(run) || decide.Fires({input.decide, input.mouse.left});
  });
}

}  // namespace

void RunErrorWindow(GameRun& run, ErrorReport report) {
  Game& game = run.game;
  if (game.system.resetInProgress || game.system.sceneState != SceneState::kRunning) return;
  game.masks.SelectMasking(0);
  if (report.flush == FlushSaves::kYes) run.interpreter.Saves().FlushPendingSaveWrites();

  DropGameFolder(report);
  for (const std::string& line : {report.message, report.location, report.extra, std::string(20, '-')})
    AppendErrorLogLine(line);
  if (IsWindowClosingForDisplayChange() || game.system.sceneState == SceneState::kQuit) return run.Quit();

  ShowBand(report);
  AddToDebugLog(report, run.game.lastCommand);
  game.session.lastErrorWindowText = report.message + "\n" + report.location + "\n" + report.extra;
  UpdateDebugWindow();
  if (WaitForDismissal(run)) overlay::RestoreFontSize(game);
}

void DeleteErrorLog() { disk::Delete(ErrorLogPath()); }

}  // namespace kest
