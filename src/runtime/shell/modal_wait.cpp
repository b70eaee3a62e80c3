#include "runtime/shell/modal_wait.h"

#include <algorithm>

#include "runtime/support/poll_input.h"

namespace kest {

bool WaitModally(GameRun& run, const std::function<bool(const InputState&)>& done, FirstPoll first) {
  constexpr int kPassMs = 16;
  Session& session = run.game.session;
  if (first == FirstPoll::kAfterAPass) run.clock.WaitMs(kPassMs);
  for (;; run.clock.WaitMs(kPassMs)) {
    run.clock.Pump();
    if (!run.clock.Pump()) break;
    PollInput(session.input, run.game.screen.input, session.replay);
    // A playback that has run out leaves no input to end the wait with.
    if (session.replay.ResetRequested()) return false;
    if (done(session.input)) return true;
  }
  run.Quit();
  return false;
}

bool PressOrHold::Fires(std::initializer_list<Button> buttons) {
  heldPasses_ = std::ranges::any_of(buttons, &Button::held) ? heldPasses_ + 1 : 0;
  return heldPasses_ > passes_ || std::ranges::any_of(buttons, &Button::pressed);
}

}  // namespace kest
