// Runs the events' commands against the game (docs/commands.md). It lasts as long as its Game: one run, up to a reset.
#pragma once

#include <string>

#include "runtime/interpreter/run_location.h"
#include "runtime/interpreter/save_slots.h"
#include "runtime/world/interpreter_frame.h"
#include "runtime/world/world_context.h"

namespace kest {

struct Game;

class Interpreter final : public WorldHost {
 public:
  static constexpr int kMaxCommandsPerFrame = 5'000'000;

  explicit Interpreter(Game& game);
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;
  ~Interpreter() override;

  // For the world's updates and the variables.
  const WorldContext& Context() const { return context_; }

  // Any other list is precompiled when it first runs.
  void PrecompileCommonEvents();

  // If a command loads a save, that has replaced the game's state on return, and `resetInProgress` is set.
  void RunMainFrame();

  // Draws the text field that a command is waiting on, if there is one.
  void DrawKeyInput();

  // The commands run since the events' last update.
  int CommandCounter() const { return commandCounter_; }

  // No command runs any more in this frame, and the rest of its logic is to be skipped.
  void StopFrame() { stopFrame_ = true; }
  bool StopFrameFlag() const { return stopFrame_; }
  // At the start of each frame.
  void ClearStopFrameFlag() { stopFrame_ = false; }

  // Of the command that is running, or else of the one that ran last.
  RunLocation LastRunLocation() const;
  std::string GetErrorLocationText() const;

  // The shell calls FlushPendingSaveWrites on these after each frame's logic, and before it lets go of the game.
  SaveSlotManager& Saves() { return saves_; }

  void RunFrame(InterpreterFrame& frame) override;
  void ResetCommandCounter() override { commandCounter_ = 0; }
  int GetSystemVariable(int n) override;
  void SetSystemVariable(int n, int value) override;
  std::string GetSystemString(int n) override;
  void SetSystemString(int n, std::string text) override;
  MovementSettings GetMovementSettings() override;
  void ShowDistantView(const std::string& file) override;
  void PlayMapSound(SoundChannel channel, const MapSound& sound) override;

 private:
  Game& game_;
  WorldContext context_;
  SaveSlotManager saves_;
  int commandCounter_ = 0;
  bool stopFrame_ = false;
};

}  // namespace kest
