/*
 * Plays a game one frame at a time and keeps a modal wait inside a frame from hanging the test.
 * Waits on the simulated clock call AnswerModalWait, which counts those of the current frame; from
 * the third on it holds the decide key down, and RunFrames lets go once the frame has returned.
 */
#include "support/played_game/native/played_game.h"

#include <gtest/gtest.h>

#include "support/native/input/fake_devices.h"
#include "support/native/shell/machine.h"
#include "support/running_library/running_library.h"

namespace test {
namespace {

// A frame waits once by itself; more means that something holds the game.
constexpr int kWaitsBeforeAnswering = 3;

}  // namespace

PlayedGame::PlayedGame() {
  ResetLibrarySettings();
  Machine() = {};
  clock.onWait = [this] { AnswerModalWait(); };
}

bool PlayedGame::Start(std::string_view commandLine) {
  runtime.emplace(commandLine, clock);
  return RunFrames(1);
}

bool PlayedGame::RunFrames(int count) {
  for (int frame = 0; frame < count; ++frame) {
    inFrame_ = true;
    const bool goesOn = runtime->RunFrame();
    inFrame_ = false;
    if (std::exchange(waitsInFrame_, 0) >= kWaitsBeforeAnswering) Hold(kDecideKey, false);
    if (!goesOn) return false;
  }
  return true;
}

bool PlayedGame::RunUntil(const std::function<bool()>& condition, int maxFrames) {
  // A condition that already holds costs no frame, even with maxFrames at 0.
  while (!condition())
    if (maxFrames-- == 0 || !RunFrames(1)) return false;
  return true;
}

void PlayedGame::Hold(int key, bool down) { Devices().keys[key] = down; }

void PlayedGame::Tap(int key) {
  for (const bool down : {true, false}) {
    Hold(key, down);
    RunFrames(1);
  }
}

std::string PlayedGame::ErrorLog() {
  return std::filesystem::exists("Game_ErrorLog.txt") ? ReadText("Game_ErrorLog.txt") : "";
}

void PlayedGame::AnswerModalWait() {
  // Waits outside RunFrame, such as those while Start builds the runtime, are neither counted nor
  // answered.
  if (!inFrame_ || ++waitsInFrame_ < kWaitsBeforeAnswering) return;
  if (waitsInFrame_ == kWaitsBeforeAnswering && !dismissesErrors_) ADD_FAILURE() << "The game stopped:\n" << ErrorLog();
  Hold(kDecideKey);
}

}  // namespace test
