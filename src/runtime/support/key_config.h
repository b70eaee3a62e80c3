// Which key and pad button stand for decide, cancel and sub, and the codes and names that games know them by.
#pragma once

#include <array>
#include <string>

namespace kest {

// A keyboard code is 100 plus the scan code; a pad code is 300 plus the button's number. 0 is no key.
inline constexpr int kFirstKeyboardCode = 100;
inline constexpr int kLastKeyboardCode = 355;
inline constexpr int kFirstPadCode = 301;
inline constexpr int kLastPadCode = 315;
inline constexpr int kLastAssignablePadCode = 320;

constexpr bool IsKeyboardCode(int code) { return code >= kFirstKeyboardCode && code <= kLastKeyboardCode; }

// The four bits below the first button's are the pad's directions.
constexpr int PadCodeBit(int padCode) { return 0x10 << (padCode - kFirstPadCode); }

enum class GameButton { kDecide, kCancel, kSub };
enum class InputDevice { kPad, kKeyboard };

// In the order of `GameButton`. Saves carry it, so any value may turn up.
struct KeyConfiguration {
  std::array<int, 3> keyCodes = {144, 145, 146};  // Z, X, C
  std::array<int, 3> padMasks = {0x10, 0x20, 0x40};

  friend bool operator==(const KeyConfiguration&, const KeyConfiguration&) = default;
};

// A button that already had this key takes the target's old one. A code out of range changes nothing, and is reported
// in test play.
void AssignButtonKey(KeyConfiguration& configuration, GameButton button, InputDevice device, int code);

// 0 and an empty name for a pad mask that has no code.
int GetButtonKey(const KeyConfiguration& configuration, GameButton button, InputDevice device);
std::string GetButtonKeyName(const KeyConfiguration& configuration, GameButton button, InputDevice device);

std::string GetKeyName(int scanCode);

}  // namespace kest
