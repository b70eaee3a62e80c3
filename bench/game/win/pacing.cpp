// The mean frame period of the real Engine.exe, timed between two files that the sample game is made to write.
#include "harness/compare.h"
#include "sample/sample_game.h"
#include "support/event_script/event_script.h"
#include "support/installed_game/win/installed_game.h"

namespace {

using namespace test::script;

// At 60 frames a second this is 3 s, and the 600 timed frames are 10 s.
constexpr int kFramesToSettle = 180;
constexpr int kFrames = 600;

Script WriteMark(const std::string& file) {
  return Command(kest::CommandCode::kString, {kest::StringOperation::kWriteFile}, {file, "now"});
}

void PlayForTenSeconds(benchmark::State& state) {
  test::GameBuilder sample = sample::DescribeGame();
  sample.AddCommonEvent(
      {.trigger = kest::CommonTrigger::kParallel,
       .commands = Script{Wait(kFramesToSettle), WriteMark("first.txt"), Wait(kFrames), WriteMark("last.txt")}});
  test::InstalledGame game;
  game.Install(sample);
  game.Start();

  // Stays outside the timed loop, so that starting the game and settling do not count.
  test::WaitUntil([&] { return game.Has("first.txt"); });
  // Only the first iteration measures anything, as the file exists from then on. One is enough: it
  // lasts far longer than the harness's minimum time, so the library asks for no more.
  for (auto _ : state) test::WaitUntil([&] { return game.Has("last.txt"); });
  // Makes the harness report time per frame: 10 s / 600 = 16.7 ms, which compares with the budget.
  state.SetItemsProcessed(kFrames);
}

const bench::Comparison kPacing("game/pacing", PlayForTenSeconds, "frame time", std::chrono::duration<double>(1.0 / 60),
                                bench::Clock::kWall);

}  // namespace
