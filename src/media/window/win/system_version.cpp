/*
 * Reads the Windows version through RtlGetVersion, or GetVersionExW if that fails, and converts it
 * to a SystemVersion.
 */
#include <windows.h>

#include "media/base/win/wide.h"
#include "media/window/windows_version.h"

namespace varur {

// GetVersionEx answers according to the program's manifest; the kernel tells the truth.
SystemVersion ReadSystemVersion() {
  OSVERSIONINFOW info{.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW)};
  // Every process has ntdll.dll loaded, so its handle can be fetched without loading or releasing
  // it.
  const auto address = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion"));
  const auto rtlGetVersion = reinterpret_cast<LONG(WINAPI*)(OSVERSIONINFOW*)>(address);
  // Zero means success.
  if (!rtlGetVersion || rtlGetVersion(&info) != 0) GetVersionExW(&info);

  return {.platform = static_cast<SystemVersion::Platform>(info.dwPlatformId),
          .major = static_cast<int>(info.dwMajorVersion),
          .minor = static_cast<int>(info.dwMinorVersion),
          .build = static_cast<int>(info.dwBuildNumber),
          .servicePack = FromWide(info.szCSDVersion)};
}

}  // namespace varur
