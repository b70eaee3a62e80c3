// What the window asks of the graphics system that draws into it.
#pragma once

#include <cstdint>

namespace varur {

// The defaults describe a window that nothing draws into. Calls come whenever the window exists, so also before
// graphics start and after they end.
class WindowScreen {
 public:
  virtual ~WindowScreen() = default;

  virtual bool DrawsWithHardware() const { return false; }
  virtual bool DrawsToBackScreen() const { return false; }
  virtual bool HoldsDirectDraw() const { return false; }
  virtual bool HasGraphRestoreCallback() const { return true; }
  // 0xRRGGBB.
  virtual std::uint32_t BackgroundColor() const { return 0; }

  // Re-creates the screen after a switch between window and full screen. 0 or -1.
  virtual int ApplyModeChange() { return 0; }
  // Shows the last picture again, without waiting for the vertical blank.
  virtual void Refresh() {}
  // The window has moved; a mask over the front screen must follow.
  virtual void FollowWindow() {}
  // An ordinary window has become active: a lost device can be restored now.
  virtual void CheckDeviceLost() {}
  // Exclusive full screen is taken again on activation and given up on deactivation.
  virtual void TakeFullScreen() {}
  virtual void LeaveFullScreen() {}
  // Every pump pass in exclusive full screen without hardware drawing.
  virtual void ReapplyGdiDrawFlag() {}
};

}  // namespace varur
