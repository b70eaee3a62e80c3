#include "runtime/shell/modal_wait.h"

#include "runtime/support/poll_input.h"

namespace kest {

bool WaitModally(GameRun& run, const std::function<bool(const InputState&)>& done) {
  constexpr int kPassMs = 16;
  Session& session = run.game.session;
  for (;; run.clock.WaitMs(kPassMs)) {
    run.clock.Pump();
    if (!run.clock.Pump()) break;
    PollInput(session.input, run.game.screen.input, session.replay);
    if (done(session.input)) return true;
  }
  run.Quit();
  return false;
}

}  // namespace kest
