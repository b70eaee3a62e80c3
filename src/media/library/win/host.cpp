#include "media/library/host.h"

#include <windows.h>

#include <objbase.h>

#include "media/d3d11/backend.h"
#include "media/d3d9/backend.h"
#include "media/graphics/system.h"

namespace varur::host {

bool StartCom() { return SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)); }
void EndCom() { CoUninitialize(); }

void OfferBackends() {
  SetBackendFactory(GraphicsApi::kDirect3D11, d3d11::CreateBackend);
  SetBackendFactory(GraphicsApi::kDirect3D9, d3d9::CreateBackend);
}

PhysicalMemory ReadPhysicalMemory() {
  MEMORYSTATUSEX status{.dwLength = sizeof(MEMORYSTATUSEX)};
  GlobalMemoryStatusEx(&status);
  return {status.ullTotalPhys, status.ullAvailPhys};
}

}  // namespace varur::host
