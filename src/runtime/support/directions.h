// The steps of a poll that deal with directions: where they come from, and the forms that games read them in.
#pragma once

#include "runtime/support/input_state.h"

namespace kest {

// When a held key repeats, in frames of the running game.
class KeyRepeat {
 public:
  explicit KeyRepeat(const InputSettings& settings);

  bool FiresAt(int frames) const { return frames >= first_ && (frames - first_) % next_ == 0; }

 private:
  int first_;
  int next_;
};

// `direction` is one of the four straight ones. The ranges of neighbours overlap, which makes the diagonals.
bool StickPoints(const PadState& pad, KeypadDirection direction);
bool HatPoints(const PadState& pad, KeypadDirection direction);

// From `input.pad`.
void UpdateHatDirection(InputState& input);

// From the four direction buttons.
void UpdateDirectionForms(InputState& input, const KeyRepeat& repeat);

}  // namespace kest
