// The Direct3D 9 library, its device and the device's swap chain.
#pragma once

#include <d3d9.h>

#include <algorithm>
#include <optional>

#include "media/base/geometry.h"
#include "media/base/win/com_ptr.h"
#include "media/base/win/dynamic_library.h"
#include "media/image/color.h"

namespace varur::d3d9 {

// As the low 16 bits of a shader's first token, and of the versions in D3DCAPS9.
enum class ShaderModel { kNone = 0, k2 = 0x200, k3 = 0x300 };
constexpr ShaderModel ShaderModelOf(DWORD version) { return static_cast<ShaderModel>(version & 0xFFFF); }

// The model that both stages reach: the shaders are programs for a pair of them.
constexpr ShaderModel CommonShaderModel(DWORD vertexVersion, DWORD pixelVersion) {
  const ShaderModel lower = std::min(ShaderModelOf(vertexVersion), ShaderModelOf(pixelVersion));
  return lower >= ShaderModel::k3 ? ShaderModel::k3 : lower >= ShaderModel::k2 ? ShaderModel::k2 : ShaderModel::kNone;
}

// Devices made from now on count as having no more than this, as an older one would.
void LimitShaderModel(ShaderModel highest);

constexpr D3DCOLOR ToDeviceColor(Rgba color) {
  return MakeColorU8(color.red, color.green, color.blue, color.alpha).Argb();
}

struct Multisampling {
  D3DMULTISAMPLE_TYPE type = D3DMULTISAMPLE_NONE;
  DWORD quality = 0;
};

class Device {
 public:
  Device() = default;
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
  ~Device();

  // For the main window, in the current screen mode. That takes the desktop's colour depth in a window, and another
  // depth or size if the device refuses it.
  [[nodiscard]] bool Create();

  IDirect3DDevice9* Get() const { return device_.Get(); }
  IDirect3DDevice9* operator->() const { return Get(); }
  IDirect3DSwapChain9& SwapChain() const { return *swapChain_.Get(); }

  // Such a device has no managed pool, and is never lost.
  bool IsEx() const { return direct3DEx_ != nullptr; }
  bool IsLost() const { return device_->TestCooperativeLevel() != D3D_OK; }

  const D3DCAPS9& Caps() const { return caps_; }
  bool HasMiscCap(DWORD cap) const { return (caps_.PrimitiveMiscCaps & cap) != 0; }
  // The highest that both stages run.
  ShaderModel HighestShaderModel() const { return shaderModel_; }
  bool HasHardwareVertexProcessing() const { return hardwareVertices_; }

  D3DFORMAT BackBufferFormat() const { return parameters_.BackBufferFormat; }
  bool Supports(D3DFORMAT format, DWORD usage) const;
  // The nearest that the format and a depth buffer both allow.
  Multisampling AdjustMultisampling(D3DFORMAT format, Multisampling wanted) const;

  // The desktop rectangle of the monitor that the device's adapter drives.
  std::optional<Rect> AdapterMonitorArea() const;

  void LogDriver() const;
  void LogLimits() const;

 private:
  // A depth that the swap chain cannot have, or a device the plain interface refused, is worth another mode; an Ex
  // device that was refused is worth the plain interface.
  enum class Attempt { kMade, kRefused, kExRefused };

  bool CreateDirect3D();
  Attempt CreateInFirstWorkingMode();
  Attempt CreateDevice();
  bool DescribeSwapChain();
  bool DescribeFullScreen();
  bool TryCreateDevice(DWORD vertexProcessing);
  void ClearSwapChain();
  void ReadCaps();

  DynamicLibrary library_;
  ComPtr<IDirect3D9> direct3D_;
  ComPtr<IDirect3D9Ex> direct3DEx_;
  ComPtr<IDirect3DDevice9> device_;
  ComPtr<IDirect3DSwapChain9> swapChain_;

  UINT adapter_ = D3DADAPTER_DEFAULT;
  D3DPRESENT_PARAMETERS parameters_{};
  D3DCAPS9 adapterCaps_{};
  D3DCAPS9 caps_{};
  ShaderModel shaderModel_ = ShaderModel::kNone;
  bool hardwareVertices_ = false;
};

}  // namespace varur::d3d9
