/*
 * Surveys the displays that Windows reports, and answers small questions about the cursor and the
 * refresh rate. SurveyMonitors works in two passes: AddMonitor first records each monitor with its
 * area, DPI and current mode, then the display devices are listed and matched by name to supply
 * the mode lists. Where no monitor is listed, one entry for the whole screen takes their place.
 */
#include "media/window/display_source.h"

#include <windows.h>

#include <algorithm>

#include "media/base/win/dynamic_library.h"
#include "media/base/win/wide.h"
#include "media/window/win/hwnd.h"

namespace varur::display_source {
namespace {

DisplayModeEntry CurrentMode(HDC context) {
  // The DESKTOP values are in real pixels even where the system scales this process.
  Size size{GetDeviceCaps(context, DESKTOPHORZRES), GetDeviceCaps(context, DESKTOPVERTRES)};
  // Both numbers are replaced together, so a width from one pair never meets a height from the
  // other.
  if (size.width <= 0 || size.height <= 0) size = {GetDeviceCaps(context, HORZRES), GetDeviceCaps(context, VERTRES)};
  return {size, GetDeviceCaps(context, PLANES) * GetDeviceCaps(context, BITSPIXEL), GetDeviceCaps(context, VREFRESH)};
}

// A null device is the current display.
TrackedVector<DisplayModeEntry> ListModes(const wchar_t* device) {
  TrackedVector<DisplayModeEntry> modes{TrackedAllocator<DisplayModeEntry>()};
  DEVMODEW mode{.dmSize = sizeof mode};
  // The call fails once the index passes the last mode. Modes that differ only in a field not
  // copied here, such as orientation, appear as equal entries.
  for (DWORD index = 0; EnumDisplaySettingsW(device, index, &mode); ++index) {
    modes.push_back({{static_cast<int>(mode.dmPelsWidth), static_cast<int>(mode.dmPelsHeight)},
                     static_cast<int>(mode.dmBitsPerPel),
                     static_cast<int>(mode.dmDisplayFrequency)});
  }
  return modes;
}

using DpiQuery = HRESULT WINAPI(HMONITOR, int, UINT*, UINT*);

// Windows 8.1 brought the query.
struct MonitorList {
  std::vector<MonitorInfo>& monitors;
  // Null where the query is missing; the DPI then stays zero.
  DpiQuery* dpiQuery;
};

// Zero where the query fails.
Point MonitorDpi(DpiQuery* query, HMONITOR monitor) {
  constexpr int kEffectiveDpi = 0;
  UINT x = 0;
  UINT y = 0;
  if (FAILED(query(monitor, kEffectiveDpi, &x, &y))) return {};
  return {static_cast<int>(x), static_cast<int>(y)};
}

// Called by EnumDisplayMonitors once for each monitor; `list` carries the MonitorList through
// Windows.
BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, LPRECT, LPARAM list) {
  const auto& [monitors, dpiQuery] = *reinterpret_cast<const MonitorList*>(list);
  MONITORINFOEXW info{};
  // The size tells Windows that this is the extended structure, which has room for the device
  // name.
  info.cbSize = sizeof info;
  GetMonitorInfoW(handle, &info);
  MonitorInfo monitor{.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0,
                      .monitor = handle,
                      .dpi = dpiQuery ? MonitorDpi(dpiQuery, handle) : Point{},
                      .area = FromWindows(info.rcMonitor),
                      .deviceName = ToTracked(FromWide(info.szDevice))};
  // If no context can be made, the monitor is still listed, with `desktop` left at its default.
  if (const HDC context = CreateDCW(info.szDevice, nullptr, nullptr, nullptr)) {
    monitor.desktop = CurrentMode(context);
    DeleteDC(context);
  }
  monitors.push_back(std::move(monitor));
  // FALSE would end the enumeration here.
  return TRUE;
}

// For a system that lists no monitors.
MonitorInfo WholeScreen() {
  const HDC context = GetDC(nullptr);
  const DisplayModeEntry desktop = CurrentMode(context);
  ReleaseDC(nullptr, context);
  return {.primary = true,
          .area = Rect::At({}, desktop.size),
          .desktop = desktop,
          .deviceName = ToTracked(u"DISPLAY"),
          .modes = ListModes(nullptr)};
}

}  // namespace

Survey SurveyMonitors() {
  Survey survey;
  // Stays in scope during the enumeration, because AddMonitor calls through an address found in
  // it.
  const DynamicLibrary scaling(u"Shcore.dll");
  MonitorList list{survey.monitors, scaling.Find<DpiQuery>("GetDpiForMonitor")};
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list));
  if (survey.monitors.empty()) return {{WholeScreen()}, 1};
  // Says only that the query exists; it may still have failed for a monitor.
  survey.asksDpi = list.dpiQuery != nullptr;

  DISPLAY_DEVICEW device{.cb = sizeof device};
  // The count doubles as the device index, so it ends up including devices that match no monitor.
  for (; EnumDisplayDevicesW(nullptr, survey.deviceCount, &device, 0); ++survey.deviceCount) {
    const std::u16string name = FromWide(device.DeviceName);
    const auto monitor = std::ranges::find_if(survey.monitors, [&](const MonitorInfo& candidate) {
      return std::u16string_view(candidate.deviceName) == name;
    });
    // A monitor whose name matches no device gets no modes here.
    if (monitor != survey.monitors.end()) monitor->modes = ListModes(device.DeviceName);
  }
  return survey;
}

std::optional<Point> CursorPosition() {
  POINT position;
  if (!GetCursorPos(&position)) return std::nullopt;
  return Point{position.x, position.y};
}

int MainWindowRefreshRate() {
  const HDC context = GetDC(MainHwnd());
  // Without a main window the handle is null and GetDC gives the whole screen, so a rate still
  // comes back. Windows may report 0 or 1 for the hardware's default rate.
  if (!context) return 0;
  const int rate = GetDeviceCaps(context, VREFRESH);
  ReleaseDC(MainHwnd(), context);
  return rate;
}

}  // namespace varur::display_source
