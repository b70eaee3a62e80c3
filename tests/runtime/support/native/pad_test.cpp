#include <gtest/gtest.h>

#include "media/input/input.h"
#include "media/window/window.h"
#include "runtime/support/poll_input.h"
#include "support/native/input/fake_devices.h"
#include "support/native/window/headless_desktop.h"
#include "support/running_library/running_library.h"

namespace kest {
namespace {

TEST(Pad, ReachesTheInputStateUnlessDisabled) {
  using XInput = varur::PadXInputState;
  const test::RunningLibrary library({640, 480}, [] {
    // The stick is a quarter out: within the library's usual dead zone, but beyond the runtime's.
    XInput pad{.leftTrigger = 10, .rightTrigger = 9, .thumbLX = 8192};
    pad.buttons[XInput::kA] = true;
    test::Devices().pads.push_back({.xinput = pad});
  });
  ASSERT_TRUE(test::PumpUntil(varur::IsWindowActive));
  InputState input;
  InputReplay replay;
  EXPECT_TRUE(test::PumpUntil([&] {
    PollInput(input, {}, replay);
    return input.right.held;
  }));
  EXPECT_TRUE(input.decide.held && input.trigger.held);
  EXPECT_EQ(input.pad.bits & kRightTriggerBit, 0u);
  EXPECT_EQ(input.pad.rightTrigger, 9);

  input.enabled.pad = false;
  PollInput(input, {}, replay);
  EXPECT_FALSE(input.right.held || input.decide.held || input.trigger.held);
  EXPECT_EQ(input.pad.rightTrigger, -1);
}

// A frame whose wheel a command sets leaves the real wheel for the next frame.
TEST(Wheel, ATurnDuringAForcedFrameArrivesInTheNext) {
  const test::RunningLibrary library;
  ASSERT_TRUE(test::PumpUntil(varur::IsWindowActive));
  InputState input;
  InputReplay replay;
  for (int poll = 0; poll < 2; ++poll) PollInput(input, {}, replay);  // the wheel counts once the window settles

  test::TurnWheel(2);
  ASSERT_TRUE(test::PumpUntil([] { return varur::GetMouseWheelDelta(false) == 2; }));
  input.forced.wheel = -1;
  PollInput(input, {}, replay);
  EXPECT_EQ(input.mouse.wheel, -1);
  PollInput(input, {}, replay);
  EXPECT_EQ(input.mouse.wheel, 2);
  PollInput(input, {}, replay);
  EXPECT_EQ(input.mouse.wheel, 0);

  // Nor does a poll that a playback's reset request skips lose the turn.
  replay.StartPlayback(InputReplayLog());
  replay.RequestReset();
  test::TurnWheel(3);
  ASSERT_TRUE(test::PumpUntil([] { return varur::GetMouseWheelDelta(false) == 3; }));
  PollInput(input, {}, replay);
  replay.StopPlayback();
  PollInput(input, {}, replay);
  EXPECT_EQ(input.mouse.wheel, 3);
}

}  // namespace
}  // namespace kest
