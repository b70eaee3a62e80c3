#include "runtime/shell/frame_loop.h"

#include <algorithm>

#include "media/graphics/screen.h"
#include "runtime/shell/debug/debug_window.h"
#include "runtime/shell/frame_step.h"
#include "runtime/shell/function_keys.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/poll_input.h"

namespace kest {
namespace {

constexpr int kFastPlaybackMs = 5;
constexpr int kFastestPlaybackMs = 1;

}  // namespace

FrameLoop::FrameLoop(GameRun& run, FrameMeter& meter) : run_(run), meter_(meter), pacer_(run.clock, FrameDivisor()) {
  run.clock.Pump();
  CheckHatIsCentred(run.game.session.input);
}

void FrameLoop::RunFrame() {
  Game& game = run_.game;
  Session& session = game.session;
  if (!run_.clock.Pump()) return run_.Quit();

  const bool draw = pacer_.WaitForFrame(game.screen.measuredFps, game.screen.speedFactor);
  if (pacer_.LastFrameDrew()) varur::FlipScreen();
  PollInput(session.input, game.screen.input, session.replay);
  if (session.replay.Playing() && session.replay.ResetRequested()) {
    session.replay.StopPlayback();
    game.system.sceneState = std::min(game.system.sceneState, SceneState::kReset);
    return;
  }

  // A frame cut short shows the debug window nothing new; the next whole frame does.
  if (StepAndDraw(draw)) UpdateDebugWindow();
  if (game.system.sceneState == SceneState::kQuit) return;
  HandleFunctionKeys(run_);
  meter_.CountFrame(run_.clock.NowMs(), game.screen);
  SteerPlayback();
}

bool FrameLoop::StepAndDraw(bool draw) {
  SystemState& system = run_.game.system;
  const std::int64_t stepStart = run_.clock.NowUs();
  if (!StepFrame(run_)) return false;
  const std::int64_t drawStart = run_.clock.NowUs();
  std::shift_right(system.frameTraceUs.begin(), system.frameTraceUs.end(), 1);
  system.frameTraceUs[0] = drawStart - stepStart;

  pacer_.NoteDrawn(draw && !system.drawingSuppressed);
  if (!pacer_.LastFrameDrew()) return true;
  meter_.MeasureFrameTiming(run_.clock.NowMs(), run_.game.screen);
  DrawFrame(run_);
  system.drawDurationUs = run_.clock.NowUs() - drawStart;
  return true;
}

// During a playback the player's own buttons speed it up or end it.
void FrameLoop::SteerPlayback() {
  Session& session = run_.game.session;
  pacer_.Hurry(std::nullopt);
  if (!session.replay.Playing()) return;
  if (session.input.deviceDecide.held)
    pacer_.Hurry(session.input.deviceSub.held ? kFastestPlaybackMs : kFastPlaybackMs);
  if (session.input.deviceCancel.held) session.replay.RequestReset();
}

}  // namespace kest
