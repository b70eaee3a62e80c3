/*
 * Notes in the shared FakeOutput what the display is asked to do, without showing anything.
 */
#include "support/native/graphics/output.h"

#include "media/graphics/output.h"
#include "media/graphics/vertical_blank.h"

test::FakeOutput& test::Output() {
  static FakeOutput output;
  return output;
}

namespace varur {

void output::ShowImage(const MemImg&, const Rect& target) {
  ++test::Output().framesShown;
  test::Output().lastTarget = target;
}

void output::PaintBlack(Size) { ++test::Output().blackFrames; }

bool output::ChangeDisplayMode(const MonitorInfo* display, const DisplayModeEntry& mode, bool) {
  // A refused mode leaves the previous mode and display on record.
  if (!test::Output().acceptsMode(mode)) return false;
  test::Output().mode = mode;
  test::Output().display = display ? std::u16string(display->deviceName) : u"";
  return true;
}

void output::RestoreDesktopMode() {
  test::Output().mode.reset();
  test::Output().display.clear();
}

// The tick is only stored: it runs when a test calls pendingTick, and a later call replaces it.
// The first argument has no effect.
void output::SetRefreshTimer(int, void (*tick)()) { test::Output().pendingTick = tick; }

// This display has no vertical blank.
int SetupVerticalBlankWaits() { return -1; }
void ReleaseVerticalBlankWaits() {}
bool HasVerticalBlankWaits() { return false; }
void MeasureRefreshPeriod() {}
void WaitForNextVerticalBlank() {}

}  // namespace varur
