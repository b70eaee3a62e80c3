// A built game, stepped frame by frame with the real interpreter, windows and pictures. Errors are recorded instead of
// shown, and keys are given instead of read, so it runs the same in every build.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "runtime/shell/game_run.h"
#include "support/drawing/drawing.h"
#include "support/event_script/event_script.h"
#include "support/game_builder/game_builder.h"
#include "support/runtime_doubles/error_recorder.h"
#include "support/runtime_doubles/scoped_process_state.h"

namespace test {

// Two empty maps of 8 by 6 tiles with the player at (1, 1); the red "red.png" of 48 by 32 pixels; a second of
// "tone.wav"; and a changeable type 0 of two rows, with a number and a text in each.
GameBuilder SmallGame();

class EventStage {
 public:
  // The first frame has run on return.
  explicit EventStage(const GameBuilder& builder = SmallGame());

  // As after a reset.
  void Restart();
  // With those scan codes held down. Each frame is drawn too.
  void Step(int frames = 1, std::initializer_list<int> keys = {});
  void Tap(int key);
  // Starts the script in the main frame, and runs one frame.
  void Run(const script::Script& script);
  // Steps until the main frame is idle, tapping `key` if there is one. False when that does not come about.
  bool Finish(int key = 0);

  kest::Game& Game() { return run->game; }
  int Number(kest::VariableId id);
  std::string Text(kest::VariableId id);

 private:
  ScopedProcessState process_;
  RunningGraphics library_;
  kest::BasicData basic_;
  kest::FrameClock clock_;
  kest::ShellSession shell_;

 public:
  ErrorRecorder errors;
  kest::Session session;
  std::unique_ptr<kest::GameRun> run;
};

}  // namespace test
