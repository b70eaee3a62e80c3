#include "media/input/pad.h"

#include <gmock/gmock.h>

#include "media/input/xinput_identity.h"

namespace varur {
namespace {

TEST(PadAxes, ThumbsAreSpreadBeyondTheDeadZone) {
  // At 0.35 the zone ends at 11,468 and leaves 21,299.
  const struct {
    double deadZone;
    std::int16_t position;
    int expected;
  } cases[] = {{0.35, 11468, 0},     {0.35, -11468, 0},  {0.35, 11490, 1},    {0.35, 22118, 500},
               {0.35, -22118, -500}, {0.35, 32766, 999}, {0.35, 32767, 1000}, {0.35, -32768, -1000},
               {-0.2, 16384, 500},   {1.5, 32766, 0},    {1.5, -32767, 0},    {1.5, 32767, 1000}};
  for (const auto& [deadZone, position, expected] : cases) {
    const PadRawState raw = RawStateOf({.thumbLX = position, .thumbRY = position}, DeadZone(deadZone));
    EXPECT_EQ(raw, (PadRawState{.x = expected, .ry = -expected})) << deadZone << " " << position;
  }
}

TEST(PadAxes, TriggersPullAgainstEachOther) {
  EXPECT_EQ(RawStateOf({.rightTrigger = 255}, DeadZone(0)).z, -1000);
  EXPECT_EQ(RawStateOf({.leftTrigger = 255, .rightTrigger = 255}, DeadZone(0)).z, 0);
  EXPECT_EQ(RawStateOf({.leftTrigger = 172, .rightTrigger = 89}, kDefaultDeadZone).z, 500);
  EXPECT_EQ(RawStateOf({.leftTrigger = 255}, DeadZone(1)).z, 0);
}

TEST(PadAxes, JoystickAxesAreCentred) {
  const std::pair<int, int> cases[] = {{0, -1000}, {8192, -500}, {16384, 0},   {32767, 0},
                                       {49152, 0}, {57344, 500}, {65535, 1000}};
  for (const auto& [position, expected] : cases)
    EXPECT_EQ(ScaleJoystickAxis(position, DeadZone(0.5)), expected) << position;
  EXPECT_EQ(ScaleJoystickAxis(32767, DeadZone(0)), 0);
  EXPECT_EQ(ScaleJoystickAxis(1, DeadZone(1)), 0);
}

TEST(PadAxes, XInputButtonsBecomeButtonsAndAHat) {
  using enum PadXInputState::Button;
  const struct {
    std::vector<int> pressed;
    int hat;
    std::uint32_t bits;
  } cases[] = {{{kA, kStart}, -1, 0x810},  {{kY, kRightThumb}, -1, 0x2080}, {{kUp}, 0, 8},
               {{kUp, kRight}, 4500, 0xC}, {{kDown, kLeft}, 22500, 3},      {{kUp, kLeft}, 31500, 0xA},
               {{kUp, kDown}, -1, 0}};
  for (const auto& c : cases) {
    PadXInputState state;
    for (const int button : c.pressed) state.buttons[button] = true;
    const PadRawState raw = RawStateOf(state, kDefaultDeadZone);
    EXPECT_EQ(raw.hats[0], c.hat);
    EXPECT_EQ(ButtonBitsOf(raw), c.bits);
  }
}

TEST(PadAxes, AxesTheHatAndTheLastFourButtonsGiveDirections) {
  EXPECT_EQ(ButtonBitsOf(PadRawState{.x = -1, .y = 1}), kPadLeft | kPadDown);
  EXPECT_EQ(ButtonBitsOf(PadRawState{.hats = {4501}}), 0u);
  EXPECT_EQ(ButtonBitsOf(PadRawState{.hats = {36000}}), 0u);
  // Button n turns on bit (n + 4) mod 32.
  const std::pair<int, std::uint32_t> buttons[] = {{0, 0x10},      {27, 0x80000000}, {28, kPadDown},
                                                   {29, kPadLeft}, {30, kPadRight},  {31, kPadUp}};
  for (const auto& [button, bit] : buttons) {
    PadRawState one;
    one.buttons[button] = true;
    EXPECT_EQ(ButtonBitsOf(one), bit) << button;
  }
  PadRawState all;
  all.buttons.fill(true);
  EXPECT_EQ(ButtonBitsOf(all), 0xFFFFFFFF);
}

// Each motor is sent when its power changes and again a second after it was last sent; XInput takes both at once.
TEST(Pad, StopsMotorsOnTimeAndWhileInactive) {
  struct Send {
    int now, motor, power;
    bool operator==(const Send&) const = default;
  };
  struct Device : PadDevice {
    Device(bool isXInput, int& clock) : xinput(isXInput), now(clock) {}
    void Refresh(PadReading&, DeadZone) override {}
    bool IsXInput() const override { return xinput; }
    bool HasMotor(int) const override { return true; }
    void Vibrate(MotorPowers powers, MotorSet due) override {
      for (int motor = 0; motor < kPadMotorCount; ++motor) {
        if (due[motor] || xinput) sent.push_back({now, motor, powers[motor]});
      }
    }
    bool xinput;
    int& now;
    std::vector<Send> sent;
  };
  const struct {
    bool xinput;
    std::vector<Send> sent;
  } cases[] = {
      {false, {{500, 0, 7000}, {500, 1, 10000}, {600, 0, 0}, {1500, 1, 10000}, {1600, 0, 0}, {1601, 1, 0}}},
      {true,
       {{500, 0, 7000},
        {500, 1, 10000},
        {600, 0, 0},
        {600, 1, 10000},
        {1600, 0, 0},
        {1600, 1, 10000},
        {1601, 0, 0},
        {1601, 1, 0}}},
  };
  for (const auto& [xinput, sent] : cases) {
    int now = 0;
    Pad pad(std::make_unique<Device>(xinput, now));
    pad.SetMotor(0, {.playing = true, .power = 7000, .millisecondsLeft = 100});
    pad.SetMotor(1, {.playing = true});
    for (const int time : {500, 599, 600, 1499, 1500, 1599, 1600}) pad.UpdateVibration(now = time, true);
    pad.UpdateVibration(now = 1601, false);
    EXPECT_EQ(static_cast<Device&>(pad.Device()).sent, sent) << xinput;
  }
}

TEST(XInputIdentity, IsReadFromNameOrDeviceId) {
  EXPECT_TRUE(HasXInputProductName(u"Controller (Xbox One For Windows)"));
  EXPECT_FALSE(HasXInputProductName(u"Wireless Controller"));
  EXPECT_EQ(XInputProductOf(u"HID\\VID_045E&PID_028E&IG_00\\7&1"), 0x028E045Eu);
  EXPECT_EQ(XInputProductOf(u"HID\\VID_045E&PID_028E\\7&1"), std::nullopt);
  EXPECT_EQ(XInputProductOf(u"IG_00&VID_"), 0u);
}

}  // namespace
}  // namespace varur
