// The main window's swap chain. Nothing is drawn into it but the finished screen, scaled to the window.
#pragma once

#include <dxgi1_2.h>

#include "media/d3d11/device.h"
#include "media/d3d11/texture.h"

namespace varur::d3d11 {

class SwapChain {
 public:
  explicit SwapChain(const Device& device) : device_(device) {}
  SwapChain(const SwapChain&) = delete;
  SwapChain& operator=(const SwapChain&) = delete;
  ~SwapChain();

  // In exclusive full screen this also changes the display's mode.
  [[nodiscard]] bool Create();

  // Empty only if it could not be had again after a resize.
  const Texture& BackBuffer() const { return backBuffer_; }

  // The back buffer must not be bound. It keeps its size if the new one is refused.
  void Resize(Size size);

  void SetFullScreen(bool fullScreen);
  HRESULT Present(bool waitForVBlank);
  void WaitForVBlank();

 private:
  HRESULT CreateChain(IDXGIFactory& factory, DXGI_SWAP_CHAIN_DESC desc);
  HRESULT CreateChain(IDXGIFactory2& factory, const DXGI_SWAP_CHAIN_DESC& desc);
  bool TakeBackBuffer();

  const Device& device_;
  ComPtr<IDXGISwapChain> chain_;
  ComPtr<IDXGIOutput> output_;
  Texture backBuffer_;
  bool fullScreen_ = false;
};

}  // namespace varur::d3d11
