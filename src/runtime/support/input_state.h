// What the player is doing in this frame, in the forms that the game asks for. `PollInput` fills it.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

#include "media/base/geometry.h"
#include "media/input/key_code.h"
#include "media/input/pad_state.h"
#include "runtime/support/key_config.h"

namespace kest {

// A key or button as one poll saw it, against the poll before.
struct Button {
  bool held = false;
  bool pressed = false;
  bool released = false;
  int heldFrames = 0;

  void Update(bool down) { *this = {down, down && !held, !down && held, down ? heldFrames + 1 : 0}; }
};

// Numbered as on the numeric keypad, which is how games see them.
enum class KeypadDirection { kNone, kDownLeft, kDown, kDownRight, kLeft, kRight = 6, kUpLeft, kUp, kUpRight };

struct DirectionInput {
  KeypadDirection held = KeypadDirection::kNone;
  KeypadDirection pressed = KeypadDirection::kNone;   // in the first frame only
  KeypadDirection repeated = KeypadDirection::kNone;  // in the first frame and at each key repeat
};

template <typename T>
struct ButtonSet {
  T decide{}, cancel{}, sub{}, up{}, down{}, left{}, right{};
};

template <typename T>
struct MouseButtonSet {
  T left{}, right{}, middle{};
};

// By scan code.
using KeySet = std::bitset<varur::kKeyCount>;

struct MouseState : MouseButtonSet<Button> {
  varur::Point position;  // in game pixels, kept on the screen
  varur::Point delta;
  varur::Point unclamped;  // in drawn pixels
  int wheel = 0;           // notches turned in this frame
};

// A pulled trigger also counts as a pad button.
inline constexpr std::uint32_t kLeftTriggerBit = PadCodeBit(311);
inline constexpr std::uint32_t kRightTriggerBit = PadCodeBit(312);

// The first pad.
struct PadState {
  std::uint32_t bits = 0;                   // see `PadCodeBit`
  int x = 0, y = 0, z = 0, rx = 0, ry = 0;  // -1000 to 1000
  int leftTrigger = -1, rightTrigger = -1;  // 0 to 255, or -1 when the pad has none
  int hat = varur::kHatCentred;             // hundredths of a degree, clockwise from up
};

// What commands press for the player. It lasts one poll, and acts even on what is disabled.
struct ForcedInput {
  bool thisFrame = false;  // a command has set something since the last poll
  ButtonSet<bool> buttons;
  KeySet keys;
  MouseButtonSet<bool> mouseButtons;
  std::optional<int> mouseX, mouseY, wheel;
};

// What commands have left switched on.
struct EnabledInput {
  static constexpr ButtonSet<bool> kAllButtons = {true, true, true, true, true, true, true};

  KeySet keys = ~KeySet();
  ButtonSet<bool> buttons = kAllButtons;
  ButtonSet<bool> movement = kAllButtons;  // a further gate, for the player's character only
  bool mouse = true;
  bool pad = true;
};

// The game's choices that shape input. They belong to its saved state.
struct InputSettings {
  KeyConfiguration keyConfiguration;
  int keyRepeatFirst = 16;  // in sixtieths of a second
  int keyRepeatNext = 5;
  bool povDirections = true;
  bool stickDirections = true;
  bool mouseCursorShown = true;
};

// The inherited buttons and `trigger` are those that the game sees: during a playback, the recorded ones.
struct InputState : ButtonSet<Button> {
  const Button& FunctionKey(int number) const { return functionKeys[number - 1]; }

  Button trigger;
  bool decideRepeat = false;  // at each key repeat, but not in the first frame
  bool cancelRepeat = false;
  // The player's own, even during a playback, where they steer it.
  Button deviceDecide, deviceCancel, deviceSub;

  // Of two directions that exclude each other, the one pressed last counts.
  DirectionInput fourWay, eightWay, vertical, horizontal;
  int eightWayFrames = 0;  // since it last changed

  Button ctrl, shift, alt, enter, escape, windowsKey, screenshotKey;
  std::array<Button, 12> functionKeys;
  KeySet keys;  // without the disabled and with the forced ones; the real keys count only while the window is active
  KeySet previousKeys;
  KeySet rawKeys;
  bool forcedEnter = false;

  MouseState mouse;
  int activePolls = 0;  // polls in a row that found the window active, as far as the wheel cares

  PadState pad;
  int hatDirection = varur::kHatCentred;  // never a diagonal
  int lastStraightHat = varur::kHatCentred;
  bool hatUsable = true;  // false until a hat that was off centre when play began has been seen centred

  ForcedInput forced;
  EnabledInput enabled;
};

// For a reset of the game. What is held stays held, so it does not count as pressed again.
void ResetInputState(InputState& input);

}  // namespace kest
