// Answers the key-input command's question of which key or pad button is down.
#pragma once

#include "runtime/support/input_state.h"

namespace kest {

// The command's two ways of asking for a new press. Only the first leaves the answer in `lastCode`.
struct NewPressFlags {
  bool remember = false;
  bool once = false;
};

// `code` names one key, or asks for any when it is none of the device's codes. The answer is the key's code, or 0.
// `lastCode` is the caller's memory between frames.
int QueryKeyboardCode(const InputState& input, NewPressFlags flags, int& lastCode, int code);
int QueryPadCode(const InputState& input, NewPressFlags flags, int& lastCode, int code);

}  // namespace kest
