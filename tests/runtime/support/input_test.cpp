/*
 * Drives UpdateInput one frame at a time and checks what the input state makes of keys, pad and
 * mouse. A test sets the device readings or settings, calls Poll and looks at held, pressed,
 * released or repeated. The state carries over from poll to poll, so the order of the polls, and
 * of the rows in most tables, is part of what is tested.
 */
#include <utility>
#include <vector>

#include "input_fixture.h"

namespace kest {
namespace {

using Input = InputFixture;

// Directions are numbered as on the numeric keypad: 8 is up, 2 down, 4 left, 6 right, 7 up and
// left, and 0 none.
int Code(KeypadDirection direction) { return std::to_underlying(direction); }

TEST_F(Input, TheDirectionPressedLastCounts) {
  using key::kUp, key::kDown, key::kLeft, key::kRight;
  // Each row follows from the ones before it. When left joins up, four-way turns to 4 and
  // eight-way joins them to 7; when right joins as well, it beats left and gives 6 and 9. Falling
  // back to a key that was held all along is no new press, and neither is changing from Up to
  // numpad 8, as both are the same direction.
  const struct {
    std::initializer_list<int> keys;
    int fourWay, eightWay, pressed;
  } frames[] = {
      {{kUp}, 8, 8, 8},        {{kUp, kDown}, 2, 2, 2},           {{kUp, kDown}, 2, 2, 0},
      {{kUp}, 8, 8, 0},        {{kUp, kLeft}, 4, 7, 4},           {{kUp, kLeft, kRight}, 6, 9, 6},
      {{kUp, kLeft}, 4, 7, 0}, {{key::kNumpad8}, 8, 8, 0},        {{}, 0, 0, 0},
      {{kUp, kDown}, 2, 2, 2}, {{kDown, kLeft, kRight}, 6, 3, 6}, {{kDown, kLeft}, 4, 1, 0},
  };
  for (int number = 0; const auto& frame : frames) {
    SCOPED_TRACE(number++);
    Poll(frame.keys);
    EXPECT_EQ(Code(input.fourWay.held), frame.fourWay);
    EXPECT_EQ(Code(input.eightWay.held), frame.eightWay);
    EXPECT_EQ(Code(input.fourWay.pressed), frame.pressed);
  }
}

TEST_F(Input, HeldKeysRepeat) {
  // The settings are divided by the divisor: 24 and 6 by 2 give a first repeat at frame 12 and
  // then one every 3 frames. Directions also count the press itself, at frame 1, and repeat one
  // frame later, at 13, 16 and 19. A next value of 0 repeats on every frame.
  const struct {
    int first, next, divisor;
    std::vector<int> decideFrames, directionFrames;
  } cases[] = {
      {24, 6, 2, {12, 15, 18}, {1, 13, 16, 19}}, {16, 5, 1, {16}, {1, 17}}, {17, 0, 1, {17, 18, 19}, {1, 18, 19}}};
  for (const auto& expected : cases) {
    SetGameProfile({.frameDivisor = expected.divisor});
    settings = {.keyRepeatFirst = expected.first, .keyRepeatNext = expected.next};
    // Lets go of the keys of the case before, so that frame 1 is a new press.
    Poll();
    std::vector<int> decideFrames, directionFrames;
    for (int frame = 1; frame < 20; ++frame) {
      Poll({key::kZ, key::kLeft});
      if (input.decideRepeat) decideFrames.push_back(frame);
      if (input.horizontal.repeated == KeypadDirection::kLeft) directionFrames.push_back(frame);
    }
    EXPECT_EQ(decideFrames, expected.decideFrames);
    EXPECT_EQ(directionFrames, expected.directionFrames);
  }
}

TEST_F(Input, ButtonsFollowTheConfigurationAndTheFixedKeys) {
  // Keyboard codes are 100 plus the scan code, so 130 is A, which takes the place of Z. The other
  // two codes name no key, which leaves cancel and sub with their fixed keys, Escape and the right
  // Shift.
  settings.keyConfiguration = {{130, -5, 99999}, {0x80, 0x20, 0x40}};
  Poll({key::kZ, key::kX, key::kC});
  EXPECT_FALSE(input.decide.held || input.cancel.held || input.sub.held);
  Poll({key::kA, key::kEscape, key::kRightShift});
  EXPECT_TRUE(input.decide.pressed && input.cancel.pressed && input.sub.pressed && input.escape.pressed);
  // 0x80 is the decide mask set above. The pad takes over in the same poll in which A is let go,
  // so decide stays held without a new press.
  devices.pad = PadState{.bits = 0x4080};
  Poll();
  EXPECT_TRUE(input.decide.held && !input.decide.pressed && input.cancel.released && input.trigger.pressed);
}

TEST_F(Input, StickAndHatGiveDirections) {
  // The stick counts from a distance of 50: (30, 40) is just far enough, 49 is not. A diagonal
  // begins 22.5 degrees off an axis, between 410 / 1000 at 22.3 degrees and 420 / 1000 at 22.8.
  // The hat is in hundredths of a degree clockwise from up, so 13500 is down and right.
  const std::pair<PadState, int> cases[] = {
      {{.x = 49}, 0},      {{.x = 30, .y = 40}, 3}, {{.x = 1000, .y = -410}, 6}, {{.x = 1000, .y = -420}, 9},
      {{.x = -1000}, 4},   {{.y = 1000}, 2},        {{.x = -1, .y = -1000}, 8},  {{.hat = 0}, 8},
      {{.hat = 13500}, 3}, {{.hat = 31500}, 7}};
  for (const auto& [pad, direction] : cases) {
    devices.pad = pad;
    Poll();
    EXPECT_EQ(Code(input.eightWay.held), direction) << pad.x << " " << pad.y << " " << pad.hat;
  }
  settings = {.povDirections = false, .stickDirections = false};
  devices.pad = PadState{.x = 1000, .hat = 0};
  Poll();
  EXPECT_EQ(Code(input.eightWay.held), 0);
}

TEST_F(Input, AStuckHatCountsOnlyOnceItHasBeenCentred) {
  input.hatUsable = false;
  // The hat points up from the start, which is ignored until a reading of -1 shows it centred.
  for (const auto& [hat, up] : {std::pair{0, false}, {-1, false}, {0, true}}) {
    devices.pad = PadState{.hat = hat};
    Poll();
    EXPECT_EQ(input.up.held, up);
  }
}

TEST_F(Input, ADiagonalHatMeansTheDirectionThatJoined) {
  // The order matters: 4500 reached from up gives right (9000), but reached from right it gives up
  // (0).
  for (const auto& [hat, direction] : {std::pair{0, 0},
                                       {4500, 9000},
                                       {9000, 9000},
                                       {4500, 0},
                                       {13500, 18000},
                                       {18000, 18000},
                                       {22500, 27000},
                                       {31500, 0}}) {
    devices.pad = PadState{.hat = hat};
    Poll();
    EXPECT_EQ(input.hatDirection, direction) << hat;
  }
}

TEST_F(Input, ADragMayLeaveTheScreenButAPressMayNotBeginOutside) {
  SetGameProfile({.drawScale = 2});
  // At a draw scale of 2 the screen is 320 by 240, so x = 700 becomes 350 and lies outside. (101,
  // 51) becomes (50, 25). The drag to (-5, 999) is held at the edge, (0, 240), a move of (-50,
  // 215).
  devices.mouse = {{{700, 10}, {.left = true}}};
  Poll();
  EXPECT_FALSE(input.mouse.left.held);
  devices.mouse->position = {101, 51};
  Poll();
  EXPECT_TRUE(input.mouse.left.pressed);
  devices.mouse->position = {-5, 999};
  Poll();
  EXPECT_TRUE(input.mouse.left.held);
  EXPECT_EQ(input.mouse.position, (varur::Point{0, 240}));
  EXPECT_EQ(input.mouse.delta, (varur::Point{-50, 215}));

  // Without a mouse reading the button counts as let go, but the last position stays.
  devices.mouse.reset();
  Poll();
  EXPECT_FALSE(input.mouse.left.held);
  EXPECT_EQ(input.mouse.position, (varur::Point{0, 240}));
}

TEST_F(Input, AnInactiveWindowSeesOnlyRawKeysAndDropsTheWheelOnReturn) {
  Poll({key::kF10});
  devices.windowActive = false;
  Poll({key::kReturn, key::kLeftWindows});
  EXPECT_TRUE(input.keys.none());
  EXPECT_TRUE(input.rawKeys[key::kReturn] && input.windowsKey.pressed);
  // F10 went up while the window was inactive, and that must not count as a release.
  EXPECT_FALSE(input.decide.held || input.FunctionKey(10).released);

  // Puts every other reading, windowActive among them, back to its default. The wheel is ignored
  // for two polls and counts from the third.
  devices = {.mouse = {{.wheel = 3}}};
  for (const int wheel : {0, 0, 3}) {
    Poll();
    EXPECT_EQ(input.mouse.wheel, wheel);
  }
}

TEST_F(Input, ForcedInputLastsOnePollAndBeatsDisabling) {
  input.enabled.buttons.decide = false;
  input.enabled.keys.reset(key::kF12);
  input.forced = {.buttons = {.decide = true}, .mouseButtons = {.right = true}, .mouseX = 7, .wheel = -1};
  input.forced.keys.set(key::kF12);
  Poll();
  EXPECT_TRUE(input.decide.pressed && input.mouse.right.pressed && input.FunctionKey(12).pressed);
  EXPECT_EQ(input.mouse.position.x, 7);
  EXPECT_EQ(input.mouse.wheel, -1);

  // Now the real keys are down and nothing is forced, so the disabling holds again.
  Poll({key::kZ, key::kF12});
  EXPECT_FALSE(input.decide.held || input.mouse.right.held || input.FunctionKey(12).held);
}

TEST_F(Input, AResetEnablesEverythingButDoesNotPressHeldKeysAgain) {
  input.enabled.buttons.cancel = false;
  Poll({key::kF12, key::kZ, key::kUp});
  ResetInputState(input);
  // X is the only key that is new since the reset. Its press also shows that cancel, disabled
  // above, is enabled again.
  Poll({key::kF12, key::kZ, key::kUp, key::kX});
  EXPECT_FALSE(input.FunctionKey(12).pressed || input.decide.pressed);
  EXPECT_EQ(Code(input.eightWay.pressed), 0);
  EXPECT_TRUE(input.cancel.pressed);
}

TEST_F(Input, ADirectionHeldThroughAResetCountsOnlyOncePressedAgain) {
  Poll({key::kUp, key::kLeft});
  ResetInputState(input);
  Poll({key::kUp, key::kLeft});
  for (const DirectionInput* form : {&input.fourWay, &input.eightWay, &input.vertical, &input.horizontal})
    EXPECT_EQ(Code(form->held), 0);
  Poll({key::kUp, key::kLeft, key::kDown});
  EXPECT_EQ(Code(input.eightWay.held), 2);
  Poll({key::kUp, key::kLeft});
  EXPECT_EQ(Code(input.eightWay.held), 8);  // Up takes over from down, but left was never pressed.
  EXPECT_EQ(Code(input.fourWay.held), 8);
  // One poll without left is enough to make its next press count.
  Poll({key::kUp});
  Poll({key::kUp, key::kLeft});
  EXPECT_EQ(Code(input.eightWay.held), 7);
}

}  // namespace
}  // namespace kest
