// What the library does when its window becomes active or inactive.
#pragma once

#include "media/window/window_state.h"

namespace varur {

void HandleWindowActivation(WindowState& window, bool active);

// During a pump pass the change is kept for the end of the pass, so that devices are never handed over in the middle
// of another call's messages.
void QueueWindowActivation(WindowState& window, bool active);
void ReplayQueuedActivations(WindowState& window);

}  // namespace varur
