/*
 * Keeps a keyboard code and a pad bit mask for each game button, and translates between codes,
 * masks and names. Assigning turns a pad code into its mask; reading back searches for the code
 * whose mask matches, and the button's name is looked up from that code. Because a loaded
 * configuration may hold any value, the name lookup checks codes before they become table indexes.
 */
#include "runtime/support/key_config.h"

#include <algorithm>
#include <utility>

#include "media/input/key_code.h"
#include "runtime/catalogue/messages.h"
#include "runtime/support/errors.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

namespace key = varur::key;

// The type of the name decides its treatment in GetKeyName: a plain string is returned as it
// stands, while a MessageKey goes through GetMessageText.
template <typename Name>
struct KeyName {
  int scanCode;
  Name name;
};

// clang-format off
constexpr KeyName<const char*> kFixedKeyNames[] = {
    {key::k0, "0"}, {key::kA, "A"}, {key::kB, "B"}, {key::kC, "C"}, {key::kD, "D"}, {key::kE, "E"}, {key::kF, "F"},
    {key::kG, "G"}, {key::kH, "H"}, {key::kI, "I"}, {key::kJ, "J"}, {key::kK, "K"}, {key::kL, "L"}, {key::kM, "M"},
    {key::kN, "N"}, {key::kO, "O"}, {key::kP, "P"}, {key::kQ, "Q"}, {key::kR, "R"}, {key::kS, "S"}, {key::kT, "T"},
    {key::kU, "U"}, {key::kV, "V"}, {key::kW, "W"}, {key::kX, "X"}, {key::kY, "Y"}, {key::kZ, "Z"},

    {key::kMinus, "-"}, {key::kLeftBracket, "["}, {key::kRightBracket, "]"}, {key::kBackslash, "\\"},
    {key::kPeriod, "."}, {key::kSlash, "/"}, {key::kYen, "\\"}, {key::kCircumflex, "^"}, {key::kAt, "@"},

    {key::kF1, "F1"}, {key::kF2, "F2"}, {key::kF3, "F3"}, {key::kF4, "F4"}, {key::kF5, "F5"}, {key::kF6, "F6"},
    {key::kF7, "F7"}, {key::kF8, "F8"}, {key::kF9, "F9"}, {key::kF10, "F10"}, {key::kF11, "F11"}, {key::kF12, "F12"},

    {key::kNumpadMultiply, "Num *"}, {key::kNumLock, "NumLock"}, {key::kNumpad7, "Num 7"}, {key::kNumpad8, "Num 8"},
    {key::kNumpad9, "Num 9"}, {key::kNumpadSubtract, "Num -"}, {key::kNumpad4, "Num 4"}, {key::kNumpad5, "Num 5"},
    {key::kNumpad6, "Num 6"}, {key::kNumpadAdd, "Num +"}, {key::kNumpad1, "Num 1"}, {key::kNumpad2, "Num 2"},
    {key::kNumpad3, "Num 3"}, {key::kNumpad0, "Num 0"}, {key::kNumpadPeriod, "Num ."}, {key::kNumpadEnter, "Num Enter"},
    {key::kNumpadDivide, "Num /"},

    {key::kEscape, "ESC"}, {key::kBackspace, "BS"}, {key::kTab, "TAB"}, {key::kReturn, "Enter"}, {key::kSpace, "SPACE"},
    {key::kCapsLock, "Caps"}, {key::kScrollLock, "Scroll"}, {key::kPause, "Pause"}, {key::kHome, "HOME"},
    {key::kPageUp, "PageUp"}, {key::kEnd, "END"}, {key::kPageDown, "PageDown"}, {key::kDelete, "DEL"},
};
// clang-format on

constexpr KeyName<MessageKey> kTranslatedKeyNames[] = {{key::kLeftControl, "左Ctrl"},
                                                       {key::kSemicolon, ";"},
                                                       {key::kLeftShift, "左Shift"},
                                                       {key::kComma, ","},
                                                       {key::kRightShift, "右Shift"},
                                                       {key::kLeftAlt, "左Alt"},
                                                       {key::kColon, ":"},
                                                       {key::kRightControl, "右Ctrl"},
                                                       {key::kRightAlt, "右Alt"},
                                                       {key::kUp, "↑"},
                                                       {key::kLeft, "←"},
                                                       {key::kRight, "→"},
                                                       {key::kDown, "↓"}};

// Indexed by code minus 301, with one name for each code from 301 to 315 that GetButtonKey can
// return for a pad.
constexpr MessageKey kPadButtonNames[] = {"ボタン1",  "ボタン2",  "ボタン3",  "ボタン4",  "ボタン5",
                                          "ボタン6",  "ボタン7",  "ボタン8",  "ボタン9",  "ボタン10",
                                          "ボタン11", "ボタン12", "ボタン13", "ボタン14", "ボタン15"};

// 301 gives 0x10 and 302 gives 0x20, but 318 gives the bit of 307, 0x400. The way back is
// therefore not exact: 318 reads back as 307 and 319 as 310, while 320 reads back as 0 because its
// bit lies above that of 315.
int PadMaskFor(int code) {
  // The last three codes break the pattern, and games may rely on that.
  switch (code) {
    case 318: return PadCodeBit(307);
    case 319: return PadCodeBit(310);
    case 320: return PadCodeBit(319);
    default: return PadCodeBit(code);
  }
}

// The other holders take the old value before the target is overwritten, as it would be lost
// afterwards. With {144, 145, 146}, giving 144 to cancel makes {145, 145, 146} and then {145, 144,
// 146}.
void Assign(std::array<int, 3>& values, GameButton button, int value) {
  int& target = values[std::to_underlying(button)];
  std::ranges::replace(values, value, int{target});
  target = value;
}

// An enum can carry any number cast to it, and the button is used as an index into arrays of
// three.
bool IsGameButton(GameButton button) { return button >= GameButton::kDecide && button <= GameButton::kSub; }

void ReportRange(MessageKey message) {
  if (TestPlayMode()) ShowErrorWindow(GetMessageText(message));
}

}  // namespace

void AssignButtonKey(KeyConfiguration& configuration, GameButton button, InputDevice device, int code) {
  if (!IsGameButton(button)) return;
  if (device == InputDevice::kKeyboard) {
    if (!IsKeyboardCode(code)) return ReportRange("ERROR:キー設定(キーボード)で範囲外(100～355外)の値を与えました");
    Assign(configuration.keyCodes, button, code);
  } else {
    if (code < kFirstPadCode || code > kLastAssignablePadCode) {
      return ReportRange("ERROR:キー設定(パッド)で範囲外(301～314外)の値を与えました");
    }
    // Conflicts are found by mask, not by code: 318 given to cancel swaps with a decide that was
    // set through 307.
    Assign(configuration.padMasks, button, PadMaskFor(code));
  }
}

int GetButtonKey(const KeyConfiguration& configuration, GameButton button, InputDevice device) {
  if (!IsGameButton(button)) return 0;
  if (device == InputDevice::kKeyboard) return configuration.keyCodes[std::to_underlying(button)];
  // The whole mask must match: 0x40 gives 303, but 0x30, which joins two buttons, gives 0.
  for (int code = kFirstPadCode; code <= kLastPadCode; ++code) {
    if (PadCodeBit(code) == configuration.padMasks[std::to_underlying(button)]) return code;
  }
  return 0;
}

std::string GetButtonKeyName(const KeyConfiguration& configuration, GameButton button, InputDevice device) {
  const int code = GetButtonKey(configuration, button, device);
  if (device == InputDevice::kKeyboard) return IsKeyboardCode(code) ? GetKeyName(code - kFirstKeyboardCode) : "";
  // 0 has to be caught first, since subtracting 301 from it would index before the table.
  return code == 0 ? "" : std::string(GetMessageText(kPadButtonNames[code - kFirstPadCode]));
}

std::string GetKeyName(int scanCode) {
  if (scanCode >= key::k1 && scanCode <= key::k9) return std::to_string(scanCode - key::k1 + 1);
  for (const auto& entry : kFixedKeyNames) {
    if (entry.scanCode == scanCode) return entry.name;
  }
  for (const auto& entry : kTranslatedKeyNames) {
    if (entry.scanCode == scanCode) return std::string(GetMessageText(entry.name));
  }
  return "???";
}

}  // namespace kest
