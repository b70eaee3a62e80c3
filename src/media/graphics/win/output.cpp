/*
 * Paints on the output window through GDI, switches the mode of a display and runs a one-shot
 * refresh timer. Both paint functions go through PaintWindow, which borrows the device context for
 * one callback. A mode change stores the name of its display in changedDevice, and the later
 * return to the desktop mode reads it there, so the two calls belong together. The timer keeps its
 * callback in refreshTick.
 */
#include "media/graphics/output.h"

#include <windows.h>

#include <string_view>

#include "media/base/tracked.h"
#include "media/base/win/wide.h"
#include "media/image/color_format.h"
#include "media/window/win/hwnd.h"

namespace varur::output {
namespace {

constexpr UINT_PTR kRefreshTimerId = 0x7FFF;

void (*refreshTick)() = nullptr;
TrackedU16String changedDevice{TrackedAllocator<char16_t>()};  // empty for the default display

struct BitFieldBitmapInfo {
  BITMAPINFOHEADER header;
  DWORD masks[3];
};

// The bitmap is as wide as the image's padded rows, so that GDI reads the pixels where they are.
BitFieldBitmapInfo Describe(const MemImg& image) {
  const ColorFormat& format = image.Format();
  // The width counts padding as pixels: a row of 5 pixels at 16 bits takes 10 bytes, padded to 12,
  // so GDI is told 6. The negative height marks the rows as top-down.
  return {{.biSize = sizeof(BITMAPINFOHEADER),
           .biWidth = image.Pitch() / image.BytesPerPixel(),
           .biHeight = -image.Height(),
           .biPlanes = 1,
           .biBitCount = static_cast<WORD>(format.bitsPerPixel),
           .biCompression = BI_BITFIELDS},
          {format.red.mask, format.green.mask, format.blue.mask}};
}

void PaintWindow(auto paint) {
  const HWND window = AsHwnd(GetOutputWindow());
  if (const HDC context = window ? GetDC(window) : nullptr) {
    paint(context);
    ReleaseDC(window, context);
  }
}

// Works on the display named in changedDevice, so callers set or keep that name before the call.
bool ChangeSettings(DEVMODEW* settings, DWORD flags) {
  const wchar_t* const device = changedDevice.empty() ? nullptr : AsWide(changedDevice.c_str());
  return ChangeDisplaySettingsExW(device, settings, nullptr, flags, nullptr) == DISP_CHANGE_SUCCESSFUL;
}

void CALLBACK OnRefreshTimer(HWND window, UINT, UINT_PTR id, DWORD) {
  // Windows timers repeat until killed. Killing comes before the tick, so that a tick may set the
  // next timer without losing it here.
  KillTimer(window, id);
  refreshTick();
}

}  // namespace

void ShowImage(const MemImg& image, const Rect& target) {
  const BitFieldBitmapInfo description = Describe(image);
  const auto* const info = reinterpret_cast<const BITMAPINFO*>(&description);
  const auto [width, height] = image.Extent();
  PaintWindow([&](HDC context) {
    if (target.Extent() == image.Extent()) {
      SetDIBitsToDevice(context, target.left, target.top, width, height, 0, 0, 0, height, image.At(0, 0), info,
                        DIB_RGB_COLORS);
    } else {
      // The default mode would merge the rows that shrinking drops into their neighbours.
      SetStretchBltMode(context, COLORONCOLOR);
      StretchDIBits(context, target.left, target.top, target.Width(), target.Height(), 0, 0, width, height,
                    image.At(0, 0), info, DIB_RGB_COLORS, SRCCOPY);
    }
  });
}

void PaintBlack(Size area) {
  PaintWindow([&](HDC context) { PatBlt(context, 0, 0, area.width, area.height, BLACKNESS); });
}

bool ChangeDisplayMode(const MonitorInfo* display, const DisplayModeEntry& mode, bool temporary) {
  changedDevice.assign(display && !display->primary ? std::u16string_view(display->deviceName) : u"");
  DEVMODEW settings{.dmSize = sizeof settings, .dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT};
  settings.dmBitsPerPel = mode.colorBits;
  settings.dmPelsWidth = mode.size.width;
  settings.dmPelsHeight = mode.size.height;
  settings.dmDisplayFrequency = mode.refreshRate;
  if (mode.refreshRate != 0) settings.dmFields |= DM_DISPLAYFREQUENCY;
  return ChangeSettings(&settings, temporary ? CDS_FULLSCREEN : 0);
}

// The next change names its display again, so the name is let go.
void RestoreDesktopMode() {
  // Null settings without flags bring back the mode stored in the registry. The name must still be
  // there, as it selects the display.
  ChangeSettings(nullptr, 0);
  TrackedU16String().swap(changedDevice);
}

void SetRefreshTimer(int milliseconds, void (*tick)()) {
  refreshTick = tick;
  // The fixed id makes a second call replace a pending timer instead of adding one.
  if (const HWND window = MainHwnd()) SetTimer(window, kRefreshTimerId, milliseconds, OnRefreshTimer);
}

}  // namespace varur::output
