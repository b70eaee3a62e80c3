#include "media/library/machine_check.h"

#include <algorithm>

#include "media/base/log.h"
#include "media/base/thread.h"
#include "media/library/host.h"
#include "media/window/desktop.h"
#include "media/window/screen_mode.h"
#include "media/window/window.h"
#include "media/window/windows_version.h"

namespace varur {
namespace {

constexpr char16_t kLibraryVersion[] = u"1.00";
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

bool DisplayOffersScreen(bool accept32Bits) {
  const ScreenMode& screen = CurrentScreenMode();
  AddLogFormatU16(u"設定されている画面設定 %dx%d %dbit color", screen.size.width, screen.size.height, screen.colorBits);
  const auto fits = [&](const DisplayModeEntry& mode) {
    return mode.size == screen.size && (mode.colorBits == screen.colorBits || (accept32Bits && mode.colorBits == 32));
  };
  const MonitorInfo* display = GetDisplayInUse();
  if (display && std::ranges::any_of(display->modes, fits)) return true;
  AddLogFormatU16(u"対応している画面モードなし");
  return false;
}

}  // namespace

void FitScreenModeToDisplay(bool hardwareDrawing) {
  if (!IsExclusiveFullScreen() || DisplayOffersScreen(false)) return;
  ScreenMode& screen = CurrentScreenMode();
  if (screen.size != kDefaultScreenSize || screen.colorBits != kDefaultScreenColorBits) return;

  // Software drawing can show 16 bits in a 32-bit mode as it is. Start-up goes on whatever the second look finds.
  if (hardwareDrawing) screen.colorBits = 32;
  DisplayOffersScreen(true);
}

bool CheckColorDepth() {
  if (GetScreenColorBitDepth() != 24 && (IsExclusiveFullScreen() || desktop::ColorBits() != 24)) return true;
  AddLogTextU16(u"メディアライブラリは２４ビットカラーモードに対応していません\n");
  return false;
}

void LogSystemInformation() {
  AddLogTextU16(u"システムの情報を出力します\n");
  const LogIndent indent;
  AddLogFormatU16(u"メディアライブラリ Ver%s\n", kLibraryVersion);
  AddLogFormatU16(u"論理プロセッサの数 : %d", LogicalProcessorCount());
  const SystemVersion system = ReadSystemVersion();
  AddLogFormatU16(u"ＯＳ  Windows%s ( Build %d %s )", IdentifyWindows(system).name, system.build, system.servicePack);
}

void LogPhysicalMemory() {
  const host::PhysicalMemory memory = host::ReadPhysicalMemory();
  AddLogFormatU16(u"メモリ総量:%.2fMB  空きメモリ領域:%.2fMB ", memory.totalBytes / kBytesPerMegabyte,
                  memory.availableBytes / kBytesPerMegabyte);
}

}  // namespace varur
