/*
 * Checks the frame pacer and the frame meter on made-up time, so the results are exact and cost no
 * real waiting. Pace runs a pacer on a simulated clock and hands back which frames were drawn and
 * how long they took, and the pacer tests compare that. The meter test passes in its own
 * timestamps.
 */
#include <gtest/gtest.h>

#include "runtime/shell/frame_meter.h"
#include "runtime/shell/frame_pacer.h"
#include "support/played_game/simulated_clock.h"

namespace kest {
namespace {

struct Paced {
  std::string drawn;  // "D" or "-" for each frame.
  std::int64_t elapsedUs;
};

Paced Pace(int divisor, int measuredFps, float drawnShare, int workMs, int frames, std::optional<int> hurryMs = {}) {
  test::SimulatedClock clock;
  clock.pumpsLibrary = false;
  FramePacer pacer(clock, divisor);
  pacer.Hurry(hurryMs);
  std::string drawn;
  std::int64_t startUs = 0;
  // Three frames run before the count begins. At frame 0 the start time and the pattern are taken
  // anew, so the pacer's first, unsettled frames do not show in the result.
  for (int frame = -3; frame < frames; ++frame) {
    if (frame == 0) startUs = clock.nowUs, drawn.clear();
    const bool draw = pacer.WaitForFrame(measuredFps, drawnShare);
    pacer.NoteDrawn(draw);
    drawn += draw ? 'D' : '-';
    clock.nowUs += workMs * 1000;
  }
  return {drawn, clock.nowUs - startUs};
}

TEST(FramePacer, KeepsThePeriodOfEachMode) {
  EXPECT_EQ(Pace(1, 60, 1, 3, 60).elapsedUs, 60 * (16'650 + test::SimulatedClock::kPumpUs));
  // Three frames share 50 ms here, so 60 frames take exactly one second although 16 2/3 ms is no
  // whole number.
  EXPECT_EQ(Pace(1, 53, 1, 3, 60).elapsedUs, 20 * 50'000);
  EXPECT_EQ(Pace(2, 30, 1, 3, 30).elapsedUs, 10 * 100'000);
  EXPECT_EQ(Pace(3, 20, 1, 3, 30).elapsedUs, 10 * 149'000);
}

TEST(FramePacer, HurriesAtAnyMeasuredRate) {
  for (const int measuredFps : {30, 60, 200})
    EXPECT_NEAR(Pace(1, measuredFps, 1, 2, 60, 5).elapsedUs, 60 * 5000, 10'000);
}

TEST(FramePacer, LeavesFramesUndrawnWhenLateOrAskedTo) {
  // 25 ms of work overrun the period. At a measured rate of 40 each second frame is left out, at
  // 60 none is. A share of 0.25 draws one frame in four even though nothing is late.
  EXPECT_EQ(Pace(1, 40, 1, 25, 6).drawn, "-D-D-D");
  EXPECT_EQ(Pace(1, 60, 1, 25, 6).drawn, "DDDDDD");
  EXPECT_EQ(Pace(1, 60, 0.25F, 1, 8).drawn, "D---D---");
}

TEST(FrameMeter, SumsTwoHalfSecondsAndCarriesThePlayTime) {
  FrameMeter meter;
  ScreenState screen;
  // A frame each 20 ms gives 50 a second. Of the 2300 ms, two seconds are booked and 300 ms
  // carried; the 7000 at the start must not count as play time.
  for (int ms = 0; ms <= 2300; ms += 20) meter.CountFrame(7000 + ms, screen);
  EXPECT_EQ(screen.measuredFps, 50);
  EXPECT_EQ(screen.playSeconds, 2);
  EXPECT_EQ(screen.millisecondsIntoSecond, 300);
}

}  // namespace
}  // namespace kest
