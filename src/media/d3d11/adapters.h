// The machine's graphics adapters, and the choice of the one that shows the window.
#pragma once

#include <dxgi.h>

#include <span>
#include <string>
#include <vector>

#include "media/base/geometry.h"
#include "media/base/win/com_ptr.h"

namespace varur::d3d11 {

struct AdapterRecord {
  struct Output {
    Rect area;  // in desktop coordinates
    bool attached = true;
  };

  std::u16string description;
  std::vector<Output> outputs;
};

// The fastest first, where the factory can tell. Null past the last.
ComPtr<IDXGIAdapter> OpenAdapter(IDXGIFactory& factory, int index);

// Listed and logged once in the life of the process.
std::span<const AdapterRecord> ListAdaptersAndOutputs(IDXGIFactory& factory);

// `current` is kept while it shows all of the client area, and also if no adapter shows any of it.
int ChooseAdapter(std::span<const AdapterRecord> adapters, int current, const Rect& client);

}  // namespace varur::d3d11
