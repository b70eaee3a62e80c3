#include "runtime/shell/debug/debug_window.h"

#include <algorithm>

#include "media/window/displays.h"
#include "media/window/window.h"
#include "runtime/catalogue/messages.h"
#include "runtime/presentation/text/code_conversions.h"
#include "runtime/shell/debug/log_dialog.h"
#include "runtime/shell/host.h"
#include "runtime/support/debug_log.h"
#include "runtime/support/errors.h"
#include "runtime/support/files.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/text_encoding.h"
#include "runtime/support/text_operations.h"

namespace kest {
namespace {

constexpr std::size_t kShownBytes = 2000;
constexpr int kGap = 2;
constexpr int kWidthKeptOnMonitor = 200;

// Where they begin inside a character, it shows as it may.
std::string_view LastBytes(std::string_view text, std::size_t count) {
  return text.substr(text.size() - std::min(count, text.size()));
}

varur::Point PlaceBesideMainWindow() {
  const varur::Rect main = host::MainWindowRect();
  varur::Point corner{main.right + kGap, main.top};
  if (const varur::MonitorInfo* monitor = varur::GetDisplayInUse())
    corner.x = std::min(corner.x, monitor->area.right - kWidthKeptOnMonitor);
  return corner;
}

void SaveDebugLog() {
  const std::string path = ExecutableFolder() + "DebugLog.txt";
  if (!WriteTextFile(RestoreBackslashCodes(ReplaceAll(DebugLogText(), "\r\n", "\n")), path)) return;
  host::OpenDocument(path);
  ShowErrorWindow(GetMessageText("デバッグウィンドウの内容をDebugLog.txtにセーブしました"));
}

// The main window does not have the focus now, and yet must show the notice.
void OnSaveButton() {
  const bool runsWhileInactive = varur::GetRunWhileInactive();
  varur::SetRunWhileInactive(true);
  SaveDebugLog();
  varur::SetRunWhileInactive(runsWhileInactive);
}

}  // namespace

void CreateDebugWindow() {
  log_dialog::Open(PlaceBesideMainWindow(), OnSaveButton);
  ClearDebugLog();
}

void DestroyDebugWindow() { log_dialog::Close(); }

void ToggleDebugWindow() { log_dialog::IsOpen() ? DestroyDebugWindow() : CreateDebugWindow(); }

void UpdateDebugWindow() {
  if (TakeDebugLogChange() && log_dialog::IsOpen())
    log_dialog::ShowText(LocaleTextToUtf8(RestoreBackslashCodes(LastBytes(DebugLogText(), kShownBytes))));
}

}  // namespace kest
