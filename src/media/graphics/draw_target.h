// Chooses where drawing goes, a screen or a drawable graph, and clips and clears it.
#pragma once

#include <optional>

#include "media/base/geometry.h"

namespace varur {

// Screen codes stand where a graph handle could.
inline constexpr int kBackScreen = -2;   // shown by FlipScreen
inline constexpr int kFrontScreen = -4;  // shown by a timer, without flips
inline constexpr int kWorkScreen = -3;   // these two mean what the back end makes of them, and have no size
inline constexpr int kSpareScreen = -16;

constexpr bool IsScreenCode(int target) {
  return target == kBackScreen || target == kFrontScreen || target == kWorkScreen || target == kSpareScreen;
}

// Also opens the clip rectangle to the whole target and resets the camera.
int SetDrawTargetScreen(int target);
int GetDrawTargetScreen();

// Anything but slot 0, surface 0, level 0 needs hardware drawing. A `graph` of -1 empties the slot.
int SetRenderTargetSlot(int slot, int graph, int surface = 0, int mipLevel = 0);

// The corners may come in any order and are kept inside the target.
int SetDrawClipRect(const Rect& corners);
Rect GetDrawClipRect();

// Fills with the background colour, whatever the clip rectangle. An area that starts outside the target, to the left
// or above, means all of it.
int ClearDrawTargetArea(std::optional<Rect> area);
int ClearDrawTarget();

// The graph must be exactly the size of `area`.
int CopyDrawTargetRectToGraph(const Rect& area, int graph);

}  // namespace varur
