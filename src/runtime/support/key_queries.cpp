/*
 * Looks through the frame's keys or pad bits in ascending order, so the lowest code wins when
 * several are down. For new presses, the keyboard query relies mainly on the previous poll's keys,
 * while the pad query compares its answer with the caller's lastCode.
 */
#include "runtime/support/key_queries.h"

#include <algorithm>

namespace kest {
namespace {

namespace key = varur::key;

// These have fixed meanings, so "press any key" does not offer them.
constexpr int kReservedKeys[] = {key::kReturn, key::kLeftShift, key::kRightShift, key::kBackspace,
                                 key::kSpace,  key::kCapsLock,  key::kKana};

int FirstPressedPadCode(const PadState& pad, int first, int last) {
  for (int code = first; code <= last; ++code) {
    if (pad.bits & PadCodeBit(code)) return code;
  }
  return 0;
}

// Codes just beside the buttons' ask for a button that cannot be down, rather than for any.
int PressedPadCode(const PadState& pad, int code) {
  if (code >= kFirstPadCode && code <= kLastPadCode) return FirstPressedPadCode(pad, code, code);
  if (code >= kFirstPadCode - 1 && code <= kLastAssignablePadCode) return 0;
  return FirstPressedPadCode(pad, kFirstPadCode, kLastPadCode);
}

}  // namespace

int QueryKeyboardCode(const InputState& input, NewPressFlags flags, int& lastCode, int code) {
  if (flags.remember) lastCode = 0;
  // A named key is answered for as long as it is down, whatever the flags.
  if (IsKeyboardCode(code)) return input.keys[code - kFirstKeyboardCode] ? code : 0;

  const bool newOnly = flags.remember || flags.once;
  for (int scanCode = key::k1; scanCode <= key::kColon; ++scanCode) {
    if (!input.keys[scanCode] || std::ranges::count(kReservedKeys, scanCode) > 0) continue;
    // Skips rather than stops, so a key held from before does not hide a new one with a higher
    // scan code.
    if (newOnly && (scanCode == lastCode || input.previousKeys[scanCode])) continue;
    if (newOnly) lastCode = flags.remember ? scanCode : 0;
    return kFirstKeyboardCode + scanCode;
  }
  return lastCode = 0;
}

int QueryPadCode(const InputState& input, NewPressFlags flags, int& lastCode, int code) {
  if (!flags.remember && !flags.once) lastCode = 0;
  const int pressed = PressedPadCode(input.pad, code);
  // With remember, holding 301 answers 301 once and then 0. Letting go stores 0, so the next press
  // is answered again.
  if (pressed == lastCode) return 0;
  lastCode = flags.remember ? pressed : 0;
  return pressed;
}

}  // namespace kest
