#include "media/input/win/system_keyboard.h"

#include <windows.h>

#include <utility>

namespace varur {
namespace {

using namespace key;

// The punctuation keys are those of a Japanese keyboard.
constexpr std::pair<int, int> kKeyCodes[] = {
    {'A', kA},
    {'B', kB},
    {'C', kC},
    {'D', kD},
    {'E', kE},
    {'F', kF},
    {'G', kG},
    {'H', kH},
    {'I', kI},
    {'J', kJ},
    {'K', kK},
    {'L', kL},
    {'M', kM},
    {'N', kN},
    {'O', kO},
    {'P', kP},
    {'Q', kQ},
    {'R', kR},
    {'S', kS},
    {'T', kT},
    {'U', kU},
    {'V', kV},
    {'W', kW},
    {'X', kX},
    {'Y', kY},
    {'Z', kZ},
    {'0', k0},
    {'1', k1},
    {'2', k2},
    {'3', k3},
    {'4', k4},
    {'5', k5},
    {'6', k6},
    {'7', k7},
    {'8', k8},
    {'9', k9},
    {VK_F1, kF1},
    {VK_F2, kF2},
    {VK_F3, kF3},
    {VK_F4, kF4},
    {VK_F5, kF5},
    {VK_F6, kF6},
    {VK_F7, kF7},
    {VK_F8, kF8},
    {VK_F9, kF9},
    {VK_F10, kF10},
    {VK_F11, kF11},
    {VK_F12, kF12},
    {VK_NUMPAD0, kNumpad0},
    {VK_NUMPAD1, kNumpad1},
    {VK_NUMPAD2, kNumpad2},
    {VK_NUMPAD3, kNumpad3},
    {VK_NUMPAD4, kNumpad4},
    {VK_NUMPAD5, kNumpad5},
    {VK_NUMPAD6, kNumpad6},
    {VK_NUMPAD7, kNumpad7},
    {VK_NUMPAD8, kNumpad8},
    {VK_NUMPAD9, kNumpad9},
    {VK_MULTIPLY, kNumpadMultiply},
    {VK_ADD, kNumpadAdd},
    {VK_SUBTRACT, kNumpadSubtract},
    {VK_DECIMAL, kNumpadPeriod},
    {VK_DIVIDE, kNumpadDivide},
    {VK_NUMLOCK, kNumLock},
    {VK_BACK, kBackspace},
    {VK_TAB, kTab},
    {VK_RETURN, kReturn},
    {VK_ESCAPE, kEscape},
    {VK_SPACE, kSpace},
    {VK_LSHIFT, kLeftShift},
    {VK_RSHIFT, kRightShift},
    {VK_LCONTROL, kLeftControl},
    {VK_RCONTROL, kRightControl},
    {VK_LMENU, kLeftAlt},
    {VK_RMENU, kRightAlt},
    {VK_LWIN, kLeftWindows},
    {VK_RWIN, kRightWindows},
    {VK_APPS, kMenu},
    {VK_CAPITAL, kCapsLock},
    {VK_SNAPSHOT, kPrintScreen},
    {VK_SCROLL, kScrollLock},
    {VK_PAUSE, kPause},
    {VK_LEFT, kLeft},
    {VK_UP, kUp},
    {VK_RIGHT, kRight},
    {VK_DOWN, kDown},
    {VK_PRIOR, kPageUp},
    {VK_NEXT, kPageDown},
    {VK_HOME, kHome},
    {VK_END, kEnd},
    {VK_INSERT, kInsert},
    {VK_DELETE, kDelete},
    {VK_KANA, kKana},
    {VK_KANJI, kKanji},
    {VK_CONVERT, kConvert},
    {VK_NONCONVERT, kNoConvert},
    {VK_OEM_MINUS, kMinus},
    {VK_OEM_COMMA, kComma},
    {VK_OEM_PERIOD, kPeriod},
    {VK_OEM_PLUS, kSemicolon},
    {VK_OEM_1, kColon},
    {VK_OEM_2, kSlash},
    {VK_OEM_3, kAt},
    {VK_OEM_4, kLeftBracket},
    {VK_OEM_5, kYen},
    {VK_OEM_6, kRightBracket},
    {VK_OEM_7, kCircumflex},
    {VK_OEM_102, kBackslash},
};

constexpr int kMouseButtons[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2};

}  // namespace

KeyStates ReadSystemKeys() {
  KeyStates keys{};
  BYTE states[256];
  if (!GetKeyboardState(states)) return keys;
  for (const auto& [virtualKey, code] : kKeyCodes) keys[code] = states[virtualKey] & 0x80;
  return keys;
}

unsigned ReadSystemMouseButtons() {
  unsigned buttons = 0;
  for (std::size_t bit = 0; bit < std::size(kMouseButtons); ++bit) {
    if (GetKeyState(kMouseButtons[bit]) < 0) buttons |= 1u << bit;
  }
  return buttons;
}

}  // namespace varur
