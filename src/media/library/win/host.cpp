#include "media/library/host.h"

#include <windows.h>

#include <objbase.h>

#include "media/base/win/dpi.h"

namespace varur::host {

void PrepareProcess() { DeclareDpiAwareness(); }

bool StartCom() { return SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)); }
void EndCom() { CoUninitialize(); }

PhysicalMemory ReadPhysicalMemory() {
  MEMORYSTATUSEX status{.dwLength = sizeof(MEMORYSTATUSEX)};
  GlobalMemoryStatusEx(&status);
  return {status.ullTotalPhys, status.ullAvailPhys};
}

}  // namespace varur::host
