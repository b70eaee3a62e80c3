#include "runtime/shell/host.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <vector>

#include "media/base/win/wide.h"
#include "media/window/win/hwnd.h"
#include "runtime/support/platform.h"
#include "runtime/support/text_encoding.h"
#include "runtime/support/text_operations.h"

namespace kest::host {
namespace {

using varur::AsWide;

bool windowMaximised = false;

// The system keeps bits of its own in the low four of a command: a double click on the title bar sends
// SC_MAXIMIZE | HTCAPTION.
constexpr WPARAM kSystemCommandMask = 0xFFF0;

std::intptr_t WindowProcHook(const varur::WindowMessage& message) {
  const WPARAM command = message.wParam & kSystemCommandMask;
  if (message.id == WM_SYSCOMMAND && (command == SC_MAXIMIZE || command == SC_RESTORE))
    windowMaximised = command == SC_MAXIMIZE;
  return 0;
}

UINT StyleOf(BoxButtons buttons) {
  switch (buttons) {
    case BoxButtons::kOkCancel: return MB_OKCANCEL;
    case BoxButtons::kYesNo: return MB_YESNO;
    default: return MB_OK;
  }
}

bool RunsUnderWine() {
  static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  return wine;
}

// Under Wine a message box over the shown main window comes up empty: the window manager draws its frame, and the box
// holds its text, but the screen shows nothing of it until it is moved off the main window. The box is the same whoever
// owns it, whichever thread shows it and however often it is redrawn; only the main window's being shown matters. So
// there, and only in a window, the main window steps aside while a box is up.
class MainWindowAside {
 public:
  MainWindowAside() {
    const HWND window = varur::MainHwnd();
    const bool inWindow = window && IsWindowVisible(window) && !IsIconic(window) &&
                          (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0;
    if (RunsUnderWine() && inWindow) hidden_ = window;
    if (hidden_) ShowWindow(hidden_, SW_HIDE);
  }
  MainWindowAside(const MainWindowAside&) = delete;
  MainWindowAside& operator=(const MainWindowAside&) = delete;
  ~MainWindowAside() {
    if (hidden_) ShowWindow(hidden_, SW_SHOW);
  }

 private:
  HWND hidden_ = nullptr;
};

}  // namespace

FileVersion ExecutableVersion() {
  const std::u16string path = platform::ExecutablePath();
  std::vector<std::byte> resource(GetFileVersionInfoSizeW(AsWide(path), nullptr));
  VS_FIXEDFILEINFO* info = nullptr;
  UINT size = 0;
  if (resource.empty() || !GetFileVersionInfoW(AsWide(path), 0, static_cast<DWORD>(resource.size()), resource.data()) ||
      !VerQueryValueW(resource.data(), L"\\", reinterpret_cast<void**>(&info), &size) || size < sizeof *info)
    return {};
  return {HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS)};
}

std::string SystemLanguageName() {
  char16_t name[128] = {};
  GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_SENGLANGUAGE, AsWide(name), std::ssize(name));
  return WideToUtf8(name);
}

int DesktopColorBits() {
  const HDC screen = GetDC(nullptr);
  const int bits = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  return bits;
}

std::uint64_t AvailablePhysicalMemory() {
  MEMORYSTATUSEX status{.dwLength = sizeof status};
  return GlobalMemoryStatusEx(&status) ? status.ullAvailPhys : 0;
}

void AddPrivateFont(const std::u16string& path) { AddFontResourceExW(AsWide(path), FR_PRIVATE, nullptr); }

void RemovePrivateFont(const std::u16string& path) { RemoveFontResourceExW(AsWide(path), FR_PRIVATE, nullptr); }

bool ShowSystemMessageBox(std::string_view text, std::string_view title, BoxButtons buttons) {
  const MainWindowAside aside;
  const int answer = MessageBoxW(nullptr, AsWide(Utf8ToWide(text)), AsWide(Utf8ToWide(title)), StyleOf(buttons));
  return answer == IDOK || answer == IDYES;
}

void InstallWindowProcHook() {
  varur::SetUserWindowProcHook(WindowProcHook);
  varur::SetHookHandledFlag(false);
}

bool IsWindowMaximised() { return windowMaximised; }

void SetWindowMaximised(bool maximised) {
  SendMessageW(varur::MainHwnd(), WM_SYSCOMMAND, maximised ? SC_MAXIMIZE : SC_RESTORE, 0);
}

varur::Rect MainWindowRect() {
  RECT outer{};
  GetWindowRect(varur::MainHwnd(), &outer);
  return varur::FromWindows(outer);
}

varur::Size FullScreenClientSize() { return {GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)}; }

bool IsPrintScreenDown() { return GetAsyncKeyState(VK_SNAPSHOT) < 0; }

void OpenDocument(std::string_view path) {
  const std::u16string file = Utf8ToWide(ReplaceAll(path, "/", "\\"));
  ShellExecuteW(varur::MainHwnd(), L"open", AsWide(file), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace kest::host
