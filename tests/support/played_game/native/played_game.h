// The whole program, run frame by frame in the native build on a game in a scratch folder.
//
//   test::PlayedGame played;
//   builder.WriteTo("Data");
//   played.Start();
//   played.Tap(test::kDecideKey);
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/shell/runtime.h"
#include "support/harness/files.h"
#include "support/played_game/simulated_clock.h"
#include "support/runtime_doubles/scoped_process_state.h"

namespace test {

// Scan codes.
inline constexpr int kDecideKey = 0x2C, kCancelKey = 0x2D;
inline constexpr int kUpKey = 0xC8, kLeftKey = 0xCB, kRightKey = 0xCD, kDownKey = 0xD0;

class PlayedGame {
 public:
  PlayedGame();

  // False when the program ends at once. An earlier one is shut down first.
  bool Start(std::string_view commandLine = "");
  void ShutDown() { runtime.reset(); }

  // False once the program is to end.
  bool RunFrames(int count);
  // False when the program ends or the frames run out first.
  bool RunUntil(const std::function<bool()>& condition, int maxFrames = 3000);

  static void Hold(int key, bool down = true);
  // Down for one frame, and up for the next.
  void Tap(int key);
  // Presses the decide key whenever the error window waits. Without this the window fails the test.
  void DismissErrors() { dismissesErrors_ = true; }

  kest::Game& Game() { return runtime->Run()->game; }
  static std::string ErrorLog();

 private:
  void AnswerModalWait();

  ScratchFolder folder_;
  ScopedProcessState processState_;
  bool dismissesErrors_ = false;
  bool inFrame_ = false;
  int waitsInFrame_ = 0;

 public:
  SimulatedClock clock;
  std::optional<kest::Runtime> runtime;
};

}  // namespace test
