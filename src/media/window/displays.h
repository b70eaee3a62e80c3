// The machine's monitors and the modes they offer, and the choice of the one to play on.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "media/base/geometry.h"
#include "media/base/tracked.h"

namespace varur {

struct DisplayModeEntry {
  Size size;
  int colorBits = 0;
  int refreshRate = 0;  // Hz; 0 is any

  friend constexpr bool operator==(const DisplayModeEntry&, const DisplayModeEntry&) = default;
};

inline constexpr DisplayModeEntry kNoDisplayMode{{-1, -1}, -1, -1};

struct MonitorInfo {
  bool primary = false;
  void* monitor = nullptr;  // HMONITOR
  Point dpi;                // zero where the system cannot tell
  Rect area;                // in desktop coordinates
  DisplayModeEntry desktop;
  TrackedU16String deviceName;
  TrackedVector<DisplayModeEntry> modes;  // of 16 bits or more, each once, in the system's order
};

// Built and logged on first use. Monitors plugged in later are not seen until the table is released.
std::span<const MonitorInfo> EnumerateDisplays();
void ReleaseDisplayTable();

int GetDisplayCount();
int GetDisplayModeCount(int display);                         // -1 for a bad index
DisplayModeEntry GetDisplayModeEntry(int mode, int display);  // kNoDisplayMode for a bad index

// A negative index picks the monitor under the mouse cursor. Returns -1, keeping the choice, if there is no such one.
int SelectDisplayIndex(int index);
std::optional<int> GetSelectedDisplayIndex();

// The selected display, or else the primary one. The record is null if the system reports no monitor.
int GetDisplayIndexInUse();
const MonitorInfo* GetDisplayInUse();

// Of the main window's display, or -1 if the system gives no believable rate.
int GetDisplayRefreshRate();

}  // namespace varur
