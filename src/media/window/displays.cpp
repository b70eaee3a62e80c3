/*
 * Keeps one table of the monitors, built from the platform's survey, and answers questions about
 * displays and modes from it. Lookups go through EnumerateDisplays, so the first one after start
 * or release runs the survey and writes the log. The selected display is a bare index held outside
 * the table; it survives a release and is checked against the table each time it is read.
 */
#include "media/window/displays.h"

#include <algorithm>
#include <utility>

#include "media/base/log.h"
#include "media/window/display_source.h"

namespace varur {
namespace {

constexpr int kMinModeColorBits = 16;
constexpr int kMinBelievableRefreshRate = 20;

// Empty before first use and after a release. The spans and record pointers that are handed out
// point into it, so they must not be kept across ReleaseDisplayTable.
std::optional<TrackedVector<MonitorInfo>> table;
std::optional<int> selectedIndex;

TrackedVector<DisplayModeEntry> UsableModes(std::span<const DisplayModeEntry> reported) {
  TrackedVector<DisplayModeEntry> modes{TrackedAllocator<DisplayModeEntry>()};
  for (const DisplayModeEntry& mode : reported) {
    // Size, depth and rate must all match for a repeat: a second 640x480 entry at 32 bits and 60
    // Hz is dropped, but one at 75 Hz stays. The search is over the modes kept so far, which
    // preserves their order.
    if (mode.colorBits >= kMinModeColorBits && std::ranges::find(modes, mode) == modes.end()) modes.push_back(mode);
  }
  return modes;
}

void LogMonitor(int index, const MonitorInfo& monitor, bool withDpi) {
  const auto& [size, bits, rate] = monitor.desktop;
  std::u16string line = Format(u"No.%d  モニター名：%s　%dx%d　%dbit　%dHz", index, monitor.deviceName, size.width,
                               size.height, bits, rate);
  if (withDpi) line += Format(u"  %dx%ddpi", monitor.dpi.x, monitor.dpi.y);
  AddLogTextU16(line + u'\n');
}

TrackedVector<MonitorInfo> BuildTable() {
  AddLogFormatU16(u"ディスプレイ情報のセットアップ開始");
  display_source::Survey survey = display_source::SurveyMonitors();
  {
    const LogIndent indent;
    AddLogFormatU16(u"モニターの数：%d  ディスプレイデバイスの数：%d", static_cast<int>(survey.monitors.size()),
                    survey.deviceCount);
    for (int index = 0; MonitorInfo & monitor : survey.monitors) {
      monitor.modes = UsableModes(monitor.modes);
      // The number logged is the index that SelectDisplayIndex takes.
      LogMonitor(index++, monitor, survey.asksDpi);
    }
  }
  AddLogFormatU16(u"ディスプレイ情報のセットアップ完了");
  return {std::make_move_iterator(survey.monitors.begin()), std::make_move_iterator(survey.monitors.end()),
          TrackedAllocator<MonitorInfo>()};
}

const MonitorInfo* DisplayAt(int index) {
  return index >= 0 && index < GetDisplayCount() ? &EnumerateDisplays()[index] : nullptr;
}

// -1 when there is none.
int FindDisplay(auto predicate) {
  const auto displays = EnumerateDisplays();
  const auto found = std::ranges::find_if(displays, predicate);
  return found == displays.end() ? -1 : static_cast<int>(found - displays.begin());
}

int DisplayUnderCursor() {
  const std::optional<Point> cursor = display_source::CursorPosition();
  // Without a cursor position no monitor matches, and the resulting -1 makes SelectDisplayIndex
  // fail.
  return FindDisplay([&](const MonitorInfo& monitor) { return cursor && monitor.area.Contains(*cursor); });
}

}  // namespace

std::span<const MonitorInfo> EnumerateDisplays() {
  if (!table) table = BuildTable();
  return *table;
}

void ReleaseDisplayTable() { table.reset(); }

int GetDisplayCount() { return static_cast<int>(EnumerateDisplays().size()); }

int GetDisplayModeCount(int display) {
  const MonitorInfo* const monitor = DisplayAt(display);
  return monitor ? static_cast<int>(monitor->modes.size()) : -1;
}

DisplayModeEntry GetDisplayModeEntry(int mode, int display) {
  // A bad display has a mode count of -1, which no mode from 0 up is below, so DisplayAt is
  // dereferenced only for a display that exists.
  return mode >= 0 && mode < GetDisplayModeCount(display) ? DisplayAt(display)->modes[mode] : kNoDisplayMode;
}

int SelectDisplayIndex(int index) {
  if (index < 0) index = DisplayUnderCursor();
  if (!DisplayAt(index)) return -1;
  selectedIndex = index;
  return 0;
}

// The chosen monitor may have been unplugged before the table was last built.
std::optional<int> GetSelectedDisplayIndex() {
  return selectedIndex && DisplayAt(*selectedIndex) ? selectedIndex : std::nullopt;
}

int GetDisplayIndexInUse() {
  // If no monitor is marked primary, the -1 is raised to 0, the first one. An empty table gives 0
  // as well, for which GetDisplayInUse returns null.
  return GetSelectedDisplayIndex().value_or(std::max(FindDisplay(&MonitorInfo::primary), 0));
}

const MonitorInfo* GetDisplayInUse() { return DisplayAt(GetDisplayIndexInUse()); }

int GetDisplayRefreshRate() {
  const int rate = display_source::MainWindowRefreshRate();
  // Rates up to 19, including the 0 for unknown, become -1; 20 is the lowest passed on.
  return rate >= kMinBelievableRefreshRate ? rate : -1;
}

}  // namespace varur
