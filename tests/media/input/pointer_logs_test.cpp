/*
 * Feeds made-up wheel turns, clicks and touch reports to the three pointer logs and compares what
 * they hold afterwards with fixed lists. No window or device takes part, so the order of the calls
 * alone decides each result. Later checks build on what earlier calls left in the same log.
 */
#include "media/input/pointer_logs.h"

#include <gmock/gmock.h>

#include "media/base/memory.h"
#include "support/log_capture/log_capture.h"

namespace varur {
namespace {

using testing::ElementsAre;
using testing::Field;

TEST(WheelCounter, KeepsThePartOfANotchAndForgetsOnReversal) {
  WheelCounter wheel;
  wheel.Add(250);
  // Asking with false leaves the count in place, so the next line still gets 2. Asking with true
  // takes the 2 notches and leaves 10 of the 250 units, which the 110 below fill up to one more
  // notch of 120.
  EXPECT_EQ(wheel.Notches(false), 2);
  EXPECT_EQ(wheel.Notches(true), 2);
  wheel.Add(110);
  EXPECT_EQ(wheel.Notches(true), 1);

  // The turn back drops the 240 units gathered so far. Were they summed, the result would be 1
  // instead of -1.
  for (const int units : {120, 120, -120}) wheel.AddOrReverse(units);
  EXPECT_EQ(wheel.Notches(true), -1);
}

TEST(ClickLog, MakesUpAMissedReleaseAndStopsWhenFull) {
  const MouseClick left{MouseButton::kLeft, true, {1, 2}};
  const MouseClick right{MouseButton::kRight, true, {3, 4}};
  ClickLog log;
  for (const MouseClick& click : {left, right, left}) log.Stock(click);
  EXPECT_THAT(log.Events(), ElementsAre(left, right, MouseClick{MouseButton::kLeft, false, {-100, -100}, true}, left));

  for (int i = 0; i < 100; ++i) log.Stock(left);
  EXPECT_EQ(log.Events().size(), 64u);
  EXPECT_EQ(log.Presses().size(), 64u);
}

std::vector<TouchPoint> Fingers(unsigned first, unsigned last) {
  std::vector<TouchPoint> points;
  for (unsigned id = first; id <= last; ++id) points.push_back({.id = id});
  return points;
}

TEST(TouchLog, FollowsFingersDownAndUp) {
  const auto id = [](unsigned value) { return Field(&TouchPoint::id, value); };
  TouchLog log;
  log.Add(Fingers(2, 3));
  // Finger 2 is in both reports, so it gives no second down. It also stays the primary one, though
  // 1 is the lower id.
  log.Add(Fingers(1, 2));
  EXPECT_THAT(log.Downs(), ElementsAre(id(2), id(3), id(1)));
  EXPECT_THAT(log.Ups(), ElementsAre(id(3)));
  EXPECT_EQ(log.Primary()->id, 2u);
  log.Add({});
  EXPECT_FALSE(log.Primary());

  for (unsigned report = 0; report < 10; ++report) log.Add(Fingers(report * 100, report * 100 + 40));
  EXPECT_EQ(log.Current().size(), 16u);
  EXPECT_EQ(log.Downs().size(), 120u);
}

// The logs outlive the calls that fill them, so what they hold lives in tracked memory, tagged with their files.
TEST(PointerLogs, AreInTrackedMemory) {
  const test::LogCapture capture;
  const std::size_t blocks = GetTrackedAllocCount();
  {
    ClickLog clicks;
    TouchLog touches;
    clicks.Stock({.button = MouseButton::kLeft, .down = true});
    touches.Add(Fingers(1, 3));
    // The count and the dump have to come before the brace, while both logs still hold their
    // blocks.
    EXPECT_GE(GetTrackedAllocCount(), blocks + 4);
    DumpTrackedAllocs();
  }
  EXPECT_EQ(GetTrackedAllocCount(), blocks);
  EXPECT_THAT(capture.Text(), testing::HasSubstr("/pointer_logs.h "));
  EXPECT_THAT(capture.Text(), testing::HasSubstr("/pointer_logs.cpp "));
}

}  // namespace
}  // namespace varur
