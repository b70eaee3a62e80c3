// The sample game's music and sound effects.
#pragma once

#include "sample/sound/track.h"

namespace sample::score {

// A waltz in D major, in which a D always sounds and a C never does.
Track EveningWaltz();
// An air in C minor, in which it is the other way round.
Track MistAir();
Track Surf();

Track Tick();
Track Confirm();
Track Dismiss();
Track Kindle();

}  // namespace sample::score
