// The sample game's busiest frame, in software: the wood under its mist and lights, with a full message window.
#include "harness/compare.h"
#include "runtime/shell/frame_step.h"
#include "support/played_sample/native/played_sample.h"

namespace {

void StepAndDraw(benchmark::State& state) {
  test::PlayedSample played;
  played.GoToTheShrine();
  played.Tap(test::kDecideKey);
  played.RunUntil([&] { return played.Game().system.messageAllShown; });

  for (auto _ : state) {
    kest::StepFrame(*played.runtime->Run());
    kest::DrawFrame(*played.runtime->Run());
  }
}

const bench::Comparison kFrame("game/frame", StepAndDraw, "frame time", std::chrono::duration<double>(1.0 / 60));

}  // namespace
