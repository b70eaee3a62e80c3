#include <gmock/gmock.h>

#include "media/base/memory.h"
#include "support/log_capture/log_capture.h"

#include "media/input/input.h"
#include "media/library/library.h"
#include "support/native/input/fake_devices.h"
#include "support/running_library/running_library.h"

namespace varur {
namespace {

using test::Devices;

TEST(InputQueries, FindPadsByNumber) {
  const test::RunningLibrary library({640, 480}, [] {
    Devices().pads = {{.xinput = PadXInputState{.leftTrigger = 9, .thumbLX = 8000}}, {.raw = {.y = -5}}};
  });
  EXPECT_EQ(GetPadButtonBits(1), 0u);
  SetPadDeadZone(1, 0.15);
  EXPECT_EQ(GetPadButtonBits(1), kPadRight);
  EXPECT_EQ(GetPadXInputState(1)->leftTrigger, 9);

  EXPECT_EQ(GetPadButtonBits(2), kPadUp);
  EXPECT_FALSE(GetPadXInputState(2));
  for (const int missing : {-1, 0, 3, 17}) EXPECT_FALSE(GetPadRawState(missing)) << missing;

  Devices().keys[key::kX] = true;
  EXPECT_EQ(GetPadButtonBits(1), kPadRight);
  EXPECT_EQ(GetPadButtonBits(1 | kPadWithKeyboard), kPadRight | 0x20);
  EXPECT_EQ(GetPadButtonBits(2 | kPadWithKeyboard), kPadUp);
}

// The input state, its pads and their devices live in tracked memory while the library runs.
TEST(InputQueries, TheStateAndThePadsAreInTrackedMemory) {
  const test::LogCapture log;
  const test::RunningLibrary library({640, 480}, [] { Devices().pads = {{.raw = {.y = -5}}, {.raw = {.x = 5}}}; });
  EXPECT_EQ(GetPadButtonBits(1), kPadUp);
  DumpTrackedAllocs();
  EXPECT_THAT(log.Text(), testing::HasSubstr("file:a/input/input.cpp "));
}

TEST(InputQueries, KeepTheDeadZoneThatWasSetWhenPadsComeAndGo) {
  const test::RunningLibrary library({640, 480}, [] { Devices().pads.clear(); });
  SetPadDeadZone(1, 0.15);  // Before any pad is there, as on a game's first frame.
  SetPadDeadZone(2, 0.15);
  SetPadDeadZone(2, 0.35);

  // 8000 of 32767 lies inside a dead zone of 0.35, but outside one of 0.15.
  Devices().pads = {{.xinput = PadXInputState{.thumbLX = 8000}}, {.xinput = PadXInputState{.thumbLX = 8000}}};
  ASSERT_EQ(SetupPads(), 0);
  EXPECT_EQ(GetPadButtonBits(1), kPadRight);
  EXPECT_EQ(GetPadButtonBits(2), 0u);

  ASSERT_EQ(SetupPads(), 0);
  EXPECT_EQ(GetPadButtonBits(1), kPadRight);
}

// A graphics device reset stops and starts input; the dead zone a game set must outlive that.
TEST(InputQueries, KeepTheDeadZoneThatWasSetWhenInputRestarts) {
  const test::RunningLibrary library({640, 480},
                                     [] { Devices().pads = {{.xinput = PadXInputState{.thumbLX = 8000}}}; });
  SetPadDeadZone(1, 0.15);
  StopInputDevices();

  // 0.15 is 9830 in 65,536ths, so the dead zone is 9830 * 32767 / 65536 = 4914 of the thumb's travel,
  // and 8000 gives (8000 - 4914) * 1000 / (32767 - 4914) = 110.
  EXPECT_EQ(GetPadButtonBits(1), kPadRight);
  EXPECT_EQ(GetPadRawState(1)->x, 110);
}

TEST(InputQueries, StartStoppedInputButNotWithoutAWindow) {
  const test::RunningLibrary library;
  Devices().keys.fill(true);
  StopInputDevices();
  EXPECT_TRUE(IsKeyPressed(key::kReturn));
  EXPECT_FALSE(IsKeyPressed(-1));
  EXPECT_FALSE(IsKeyPressed(256));

  ShutdownLibrary();
  EXPECT_FALSE(IsKeyPressed(key::kReturn));
}

}  // namespace
}  // namespace varur
