// The whole program: its start-up, its runs of the game and its shutdown.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "runtime/shell/command_line.h"
#include "runtime/shell/frame_loop.h"
#include "runtime/shell/game_files.h"
#include "runtime/support/errors.h"

namespace kest {

// Plays until the game or the player ends the program. Returns the process's exit code.
int RunGame(std::string_view commandLine);

// There is one at a time. Destroying it is the shutdown, however far the start-up came.
class Runtime final : ErrorReporter {
 public:
  Runtime(std::string_view commandLine, FrameClock& clock);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  ~Runtime();

  // Runs one frame, and rebuilds the game if that asks for a reset. False once the program is to end.
  bool RunFrame();

  // Null when the game could not be started.
  GameRun* Run() const { return run_.get(); }
  int ExitCode() const { return run_ ? run_->game.system.exitCode : 1; }

 private:
  // False after a message when the databases cannot be read.
  bool FinishStartUp(const CommandLine& options);
  void BeginRun();
  void EndRun();

  void ShowErrorWindow(const ErrorReport& report) override;
  bool ShowMessageBox(std::string_view text, std::string_view title, BoxButtons buttons) override;
  std::string GetErrorLocationText() override;

  FrameClock& clock_;
  ScopedErrorReporter reporter_{*this};
  std::optional<BasicData> basic_;  // Empty when no game was found; the settings have then not been read.
  int frameSkip_ = 0;               // The last run's, for the settings file.
  bool pointerShown_ = true;        // The last run's wish, which the next one starts with.

  std::optional<PrivateFonts> fonts_;
  std::optional<PreloadedArchives> archives_;
  Session session_;
  ShellSession shell_;
  FrameMeter meter_;

  // Read at the start-up, for the first run outside test play. Test play reads them again, so that its first run
  // sees what the author has just saved.
  std::optional<Databases> startUpDatabases_;
  std::unique_ptr<GameRun> run_;
  std::optional<FrameLoop> loop_;
  bool writingLastSaves_ = false;
};

}  // namespace kest
