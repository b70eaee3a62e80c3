#include "runtime/shell/runtime.h"

#include <utility>

#include "media/base/log.h"
#include "media/graphics/graph_restore.h"
#include "media/graphics/graph_settings.h"
#include "media/library/library.h"
#include "runtime/catalogue/messages.h"
#include "runtime/shell/debug/debug_window.h"
#include "runtime/shell/download/download_manager.h"
#include "runtime/shell/error_window.h"
#include "runtime/shell/host.h"
#include "runtime/shell/start_up.h"
#include "runtime/shell/start_up_title.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/settings.h"

namespace kest {
namespace {

// Lets the new window settle, and the last sounds die away.
constexpr int kPauseAfterStartMs = 11 * 16;
constexpr int kPauseBeforeEndMs = 100;

}  // namespace

int RunGame(std::string_view commandLine) {
  FrameClock clock;
  Runtime runtime(commandLine, clock);
  while (runtime.RunFrame()) continue;
  return runtime.ExitCode();
}

Runtime::Runtime(std::string_view commandLine, FrameClock& clock) : clock_(clock) {
  const CommandLine options = ParseCommandLine(commandLine);
  basic_ = FindGame(options);
  if (!basic_) return;
  ReadGameIni();
  frameSkip_ = PlayerSettings().frameSkip;
  if (!StartLibraryFor(*basic_) || !FinishStartUp(options)) return;
  BeginRun();
}

Runtime::~Runtime() {
  DestroyDebugWindow();
  EndRun();
  varur::SetGraphRestoreCallback(nullptr);
  archives_.reset();
  session_.midi->ClearMidiPlayList();
  if (basic_) WriteGameIni(0, frameSkip_);
  clock_.WaitMs(kPauseBeforeEndMs);
  fonts_.reset();
  varur::ShutdownLibrary();
}

bool Runtime::FinishStartUp(const CommandLine& options) {
  ShowStartUpGauge(StartUpStep::kLibrary);
  clock_.WaitMs(kPauseAfterStartMs);
  fonts_.emplace();
  archives_.emplace(host::AvailablePhysicalMemory());
  host::InstallWindowProcHook();
  varur::SetImageLoadOptionFlag(false);
  DeleteErrorLog();
  ShowStartUpGauge(StartUpStep::kFiles);
  if (options.debugWindow && PlayerSettings().windowModeFlag != 0) CreateDebugWindow();

  session_.midi = CreateMidiPlayer(*basic_);
  session_.downloader = std::make_unique<DownloadManager>(clock_);
  WriteGameIni(0, 0);
  if (!LoadDatabases(startUpDatabases_.emplace())) return false;
  // For the whole process: a device lost between two runs, or while one loads, is the runtime's to restore too.
  varur::SetGraphRestoreCallback([this] {
    if (run_) run_->game.ReloadGraphics(ReloadMode::kRefill);
  });
  if (TestPlayMode()) {
    startUpDatabases_.reset();
    varur::AddLogText(GetMessageText("タイトル処理開始\n"));
  }
  return true;
}

bool Runtime::RunFrame() {
  if (!run_) return false;
  loop_->RunFrame();
  if (run_->game.system.sceneState == SceneState::kReset) {
    EndRun();
    BeginRun();
  }
  return run_ && run_->game.system.sceneState == SceneState::kRunning;
}

void Runtime::BeginRun() {
  ReloadBasicData(*basic_);
  run_ = GameRun::Load(session_, shell_, *basic_, clock_, std::exchange(startUpDatabases_, std::nullopt));
  if (!run_) return;
  run_->Prepare(pointerShown_);
  run_->Begin();
  loop_.emplace(*run_, meter_);
}

void Runtime::EndRun() {
  if (!run_) return;
  writingLastSaves_ = true;
  session_.downloader->DropDownload();
  run_->interpreter.Saves().FlushPendingSaveWrites();
  writingLastSaves_ = false;
  run_->game.sound.ReleaseAll();
  frameSkip_ = run_->game.screen.frameSkip;
  pointerShown_ = run_->game.screen.input.mouseCursorShown;
  loop_.reset();
  run_.reset();
}

void Runtime::ShowErrorWindow(const ErrorReport& report) {
  // The error window is silent once a run is ending, but the player must hear of a save that was lost.
  if (writingLastSaves_) {
    ShowMessageBox(report.message + "\r\n" + report.extra, report.location, BoxButtons::kOk);
  } else if (run_) {
    RunErrorWindow(*run_, report);
  }
}

bool Runtime::ShowMessageBox(std::string_view text, std::string_view title, BoxButtons buttons) {
  return host::ShowSystemMessageBox(text, title, buttons);
}

std::string Runtime::GetErrorLocationText() { return run_ ? run_->interpreter.GetErrorLocationText() : ""; }

}  // namespace kest
