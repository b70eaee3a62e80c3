/*
 * Makes and splits colour codes in the screen layout that was last set, which is one atomic shared
 * by all callers.
 */
#include "media/image/color.h"

#include <atomic>

#include "media/image/color_format.h"

namespace varur {
namespace {

std::atomic<ScreenColorLayout> screenLayout = ScreenColorLayout::kSoftware32;

const ColorFormat& ScreenFormat(ScreenColorLayout layout) {
  return layout == ScreenColorLayout::kSoftware16 ? kFormatR5G6B5 : kFormatXRGB32;
}

}  // namespace

void SetScreenColorLayout(ScreenColorLayout layout) { screenLayout = layout; }

ColorCode MakeScreenColorCode(int red, int green, int blue) {
  // Read once, so that a change from another thread cannot fall between the test and the packing.
  const ScreenColorLayout layout = screenLayout;
  if (layout != ScreenColorLayout::kHardware) return MakeFormatColorCode(ScreenFormat(layout), {red, green, blue});
  // A green or blue beyond 255 spills into its neighbour, and games can see that.
  return 0xFF000000 | static_cast<ColorCode>((red & 0xFF) << 16 | green << 8 | blue);
}

// The hardware layout is split as XRGB, which drops the 0xFF on top.
Rgba SplitScreenColorCode(ColorCode code) { return SplitFormatColorCode(ScreenFormat(screenLayout), code); }

}  // namespace varur
