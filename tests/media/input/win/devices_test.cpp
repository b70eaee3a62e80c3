/*
 * Drives a real window with xdotool and checks that keys, mouse and wheel arrive at the library's
 * query functions, once with DirectInput and once without. Input takes time to travel, so the
 * tests poll with PumpUntil instead of asking once. SetUp waits until the window really has the
 * keyboard before a test body starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "media/input/input.h"
#include "media/input/win/pads.h"
#include "media/window/window.h"
#include "support/harness/win/host.h"
#include "support/log_capture/log_capture.h"
#include "support/running_library/running_library.h"

namespace varur {
namespace {

using test::PumpUntil;

// With DirectInput and without.
class RealDevices : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    const auto logged = [&](const char* text) { return log_.Text().contains(text); };
    ASSERT_EQ(logged("マウスデバイスの初期化... 成功") && logged("キーボードデバイスの初期化... 成功"), GetParam());
    // The window has the keyboard once a key gets through.
    ASSERT_TRUE(PumpUntil([] {
      // The keyup comes first so that each new try is a fresh press, even if an earlier one left
      // F9 down.
      X("keyup F9 keydown F9");
      return PumpUntil([] { return IsKeyPressed(key::kF9); }, std::chrono::seconds(1));
    }));
    X("keyup F9");
  }

  static void X(const std::string& command) { test::RunOnHost("xdotool " + command); }

 private:
  // Declared before the library, so it already captures the messages of the start that SetUp looks
  // for.
  test::LogCapture log_;
  test::RunningLibrary library_{{320, 240}, [] {
                                  SetUseDirectInput(GetParam());
                                  SetWindowExtendRate(2.0);
                                }};
};

TEST_P(RealDevices, KeysReachTheQueries) {
  X("keydown z keydown Up keydown Shift_L");
  KeyStates expected{};
  // The scan codes of Z, Up and left Shift, in the order of the command above. The whole table is
  // compared, so a key left down by SetUp would fail here.
  for (const int code : {0x2C, 0xC8, 0x2A}) expected[code] = true;
  EXPECT_TRUE(PumpUntil([&] { return GetAllKeyStates() == expected; }));
  EXPECT_EQ(GetPadButtonBits(kPad1 | kPadWithKeyboard), kPadUp | kPadButton1);

  X("keyup Shift_L keyup Up keyup z");
  EXPECT_TRUE(PumpUntil([] { return GetAllKeyStates() == KeyStates{}; }));
}

TEST_P(RealDevices, MouseAndWheelReachTheQueries) {
  const Rect client = GetWindowLayout().client;
  // The window shows everything at twice its size, so 200 and 100 client pixels are 100 and 50 for
  // the query.
  X("mousemove " + std::to_string(client.left + 200) + " " + std::to_string(client.top + 100));
  EXPECT_TRUE(PumpUntil([] { return GetMouseCursorPosition() == Point{100, 50}; }));

  X("mousedown 1 mousedown 2");
  EXPECT_TRUE(PumpUntil([] { return GetMouseButtonBits() == 0b101; }));
  X("mouseup 1 mouseup 2");
  EXPECT_TRUE(PumpUntil([] { return GetMouseButtonBits() == 0; }));

  X("click --repeat 3 5");
  // Passing false keeps the count, so the polling does not use it up. The call after it takes the
  // -3 and the last one finds 0.
  EXPECT_TRUE(PumpUntil([] { return GetMouseWheelDelta(false) == -3; }));
  EXPECT_EQ(GetMouseWheelDelta(), -3);
  EXPECT_EQ(GetMouseWheelDelta(), 0);

  SetMouseCursorPosition(7, 9);
  // The closing space keeps a longer number from passing, such as y:180 for y:18.
  const std::string location = "x:" + std::to_string(client.left + 14) + " y:" + std::to_string(client.top + 18) + " ";
  EXPECT_TRUE(PumpUntil([&] { return test::RunOnHost("xdotool getmouselocation").starts_with(location); }));
}

TEST_P(RealDevices, LookingForPadsFindsNone) {
  EXPECT_EQ(SetupPads(), 0);
  EXPECT_FALSE(GetPadRawState(kPad1));
  EXPECT_TRUE(ListXInputProductsThroughWmi().empty());
}

INSTANTIATE_TEST_SUITE_P(DirectInput, RealDevices, testing::Bool());

}  // namespace
}  // namespace varur
