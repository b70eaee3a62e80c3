// Puts the colour tone and the flash on the screen. Negative channels of the tone dim what is drawn on the map, and
// positive ones are added over it afterwards.
#pragma once

#include "runtime/presentation/screen/screen_state.h"

namespace kest {

// The draw brightness, 0 to 255, that `tone` dims to.
Rgb ToneBrightness(Rgb tone);

// Sets that brightness, unless every channel is positive.
void ApplyToneBrightness(Rgb tone);

// Leaves additive blending and a white brightness set.
void DrawToneAddition(Rgb tone);

void DrawFlash(const ScreenState& screen);

}  // namespace kest
