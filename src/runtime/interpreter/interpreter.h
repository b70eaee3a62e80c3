// Runs the events' commands against the game (docs/commands.md). It lasts as long as its Game: one run, up to a reset.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/interpreter/save_slots.h"
#include "runtime/interpreter/text_prompt.h"
#include "runtime/world/interpreter_frame.h"
#include "runtime/world/world_context.h"

namespace kest {

struct Game;
struct Program;
enum class SceneState;

class Interpreter final : public WorldHost {
 public:
  static constexpr int kMaxCommandsPerFrame = 5'000'000;

  explicit Interpreter(Game& game);
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // For the world's updates and the variables.
  const WorldContext& Context() const { return context_; }

  // Any other list is precompiled when it first runs.
  void PrecompileCommonEvents();

  // If a command loads a save, that has replaced the game's state on return, and `resetInProgress` is set.
  void RunMainFrame();

  // Draws the text field that a command is waiting on, if there is one.
  void DrawKeyInput() const { prompt_.Draw(); }

  // The commands run since the events' last update.
  int CommandCounter() const { return commandCounter_; }
  // For a fuzzer, which cannot wait for five million.
  void LowerCommandLimit(int limit) { commandLimit_ = limit; }

  // No command runs any more in this frame, and the rest of its logic is to be skipped.
  void StopFrame() { stopFrame_ = true; }
  bool StopFrameFlag() const { return stopFrame_; }
  // Also asks for a reset, or for the end of the program.
  void EndRun(SceneState next);
  // At the start of each frame.
  void ClearStopFrameFlag() { stopFrame_ = false; }

  // Of the command that is running, or else of the one that ran last.
  std::string GetErrorLocationText() const;

  // The shell calls FlushPendingSaveWrites on these after each frame's logic, and before it lets go of the game.
  SaveSlotManager& Saves() { return saves_; }

  // For the commands.
  TextPrompt& Prompt() { return prompt_; }
  int CallDepth() const { return static_cast<int>(chain_.size()) - 1; }
  // Reads the file on its first use. Null after a failure, which is reported.
  const CommonEvent* FindCommonFile(const std::string& name);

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
  bool MayRun() const;
  // These two are false when the event's turn is over.
  bool RunCommands(InterpreterFrame& frame);
  bool Dispatch(InterpreterFrame& frame, const Program& program);
  void Return();
  void Report(std::string_view message) const;

  Game& game_;
  WorldContext context_;
  SaveSlotManager saves_;
  TextPrompt prompt_;
  std::map<std::string, CommonEvent> commonFiles_;
  std::vector<InterpreterFrame*> chain_;  // While an event runs: its frame, and those of the events that it has called.
  int commandLimit_ = kMaxCommandsPerFrame;
  int commandCounter_ = 0;
  bool stopFrame_ = false;
};

}  // namespace kest
