#include <gtest/gtest.h>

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
