// The paced frames of one run.
#pragma once

#include "runtime/shell/frame_meter.h"
#include "runtime/shell/frame_pacer.h"
#include "runtime/shell/game_run.h"

namespace kest {

class FrameLoop {
 public:
  FrameLoop(GameRun& run, FrameMeter& meter);

  // Waits for the frame's time, shows the last frame, and runs this one. The scene state tells what is to follow.
  void RunFrame();

 private:
  // False when the frame's logic stopped short, and nothing was drawn.
  bool StepAndDraw(bool draw);
  void SteerPlayback();

  GameRun& run_;
  FrameMeter& meter_;
  FramePacer pacer_;
};

}  // namespace kest
