// The system libraries, the factory and the device made from them. Nothing of Direct3D 11 is linked in, so the program
// also starts where it is missing.
#pragma once

#include <d3d11.h>
#include <dxgi1_2.h>

#include <functional>
#include <string>

#include "media/base/tracked.h"
#include "media/base/win/com_ptr.h"
#include "media/base/win/dynamic_library.h"

namespace varur::d3d11 {

// Main thread only, like everything made from it; all of that must be gone before it is destroyed.
class Device {
 public:
  Device() = default;
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
  ~Device();

  // On the adapter that shows the main window, at feature level 11_0 or above.
  [[nodiscard]] bool Create();

  // From the newest of the three creation functions of dxgi.dll that `find` gives the address of (null if missing).
  [[nodiscard]] bool CreateFactory(const std::function<void*(const char*)>& find);

  ID3D11Device* Get() const { return device_.Get(); }
  ID3D11Device* operator->() const { return device_.Get(); }
  ID3D11DeviceContext& Context() const { return *context_.Get(); }
  IDXGIFactory& Factory() const { return *factory_.Get(); }
  // Only when CreateDXGIFactory2 made the factory: an older one gets the older swap chain, whatever it also offers.
  IDXGIFactory2* Factory2() const { return factory2_.Get(); }
  D3D_FEATURE_LEVEL FeatureLevel() const { return featureLevel_; }
  std::u16string_view AdapterName() const { return adapterName_; }

 private:
  bool CreateOnAdapter();
  void LimitFrameLatency();

  DynamicLibrary direct3D_;
  DynamicLibrary dxgi_;
  ComPtr<IDXGIFactory> factory_;
  ComPtr<IDXGIFactory2> factory2_;
  ComPtr<ID3D11Device> device_;
  ComPtr<ID3D11DeviceContext> context_;
  D3D_FEATURE_LEVEL featureLevel_{};
  TrackedU16String adapterName_{TrackedAllocator<char16_t>()};
};

}  // namespace varur::d3d11
