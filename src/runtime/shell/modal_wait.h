// Holds the game still, for the error window and the debug pages, while the window and the input stay alive.
#pragma once

#include <functional>
#include <initializer_list>

#include "runtime/shell/game_run.h"

namespace kest {

// Whether a wait polls at once, or only a pass after the poll that ended the wait before, so that keys are tested at
// an even pace from one wait to the next.
enum class FirstPoll { kAtOnce, kAfterAPass };

// Polls the input about once a frame until `done`. False when the run ends first, with the program or a playback.
bool WaitModally(GameRun& run, const std::function<bool(const InputState&)>& done,
                 FirstPoll first = FirstPoll::kAtOnce);

// Watches some buttons, pass by pass, for one that is newly pressed or has stayed down for more than `passes`.
class PressOrHold {
 public:
  explicit PressOrHold(int passes) : passes_(passes) {}

  bool Fires(std::initializer_list<Button> buttons);

 private:
  int passes_;
  int heldPasses_ = 0;
};

}  // namespace kest
