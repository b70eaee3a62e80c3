/*
 * Creates the swap chain for the output window, with its back buffer as a texture, and handles
 * resizing, full screen and presenting. Create picks size and samples, makes the chain through the
 * newer factory interface if the device has one, then fetches the output and the back buffer.
 * Resize, Present and WaitForVBlank use the chain or the output without a check, so they need a
 * Create that succeeded. fullScreen_ records the mode last asked for, which SetFullScreen and the
 * destructor rely on.
 */
#include "media/d3d11/swap_chain.h"

#include <utility>

#include "media/d3d11/multisample.h"
#include "media/graphics/device_log.h"
#include "media/graphics/draw_state.h"
#include "media/window/screen_mode.h"
#include "media/window/win/hwnd.h"

namespace varur::d3d11 {
namespace {

// Shared by creation and Resize, so that resizing keeps the number of buffers.
constexpr UINT kBufferCount = 2;
constexpr int kDefaultRefreshRate = 60;
constexpr const char16_t* kFailedWithCode = u"失敗 エラーコード：0x%08x";

Size ChooseBufferSize(bool fullScreen) {
  if (fullScreen) {
    const Size size = ChooseFullScreenMode().size;
    AddLogFormatU16(u"[フルスクリーンモード %dx%d]", size.width, size.height);
    return size;
  }
  // In a window the buffers take the size of the game's screen, not of the client area, which is
  // only logged; presenting stretches the one to the other.
  const Size size = GetScreenSizeOrDefault();
  const Rect client = GetWindowLayout().client;
  AddLogFormatU16(u"[ウインドウモード %dx%d ( %d, %d )-( %d, %d )]", size.width, size.height, client.left, client.top,
                  client.right, client.bottom);
  return size;
}

// One sample, which every device has for the screen; the screen's depth buffer and targets take what is kept here.
DXGI_SAMPLE_DESC ChooseSamples(ID3D11Device& device) {
  DXGI_SAMPLE_DESC samples{1, 0};
  // On failure both values are set back to one plain sample, whatever the call left in them.
  if (!AdjustMultisample(device, kScreenFormat, samples.Count, samples.Quality, false)) samples = {1, 0};
  DeviceCapabilities& capabilities = GetDrawState().device;
  capabilities.screenSampleCount = static_cast<int>(samples.Count);
  capabilities.screenSampleQuality = static_cast<int>(samples.Quality);
  return samples;
}

DXGI_SWAP_CHAIN_DESC DescribeChain(Size size, bool fullScreen, DXGI_SAMPLE_DESC samples) {
  // A rate of 0 means none was chosen and gives 60/1; a rate of 75 gives 75/1.
  const int rate = CurrentScreenMode().refreshRate;
  return {.BufferDesc = {.Width = static_cast<UINT>(size.width),
                         .Height = static_cast<UINT>(size.height),
                         .RefreshRate = {static_cast<UINT>(rate != 0 ? rate : kDefaultRefreshRate), 1},
                         .Format = kScreenFormat},
          .SampleDesc = samples,
          .BufferUsage = DXGI_USAGE_SHADER_INPUT | DXGI_USAGE_RENDER_TARGET_OUTPUT,
          .BufferCount = kBufferCount,
          .OutputWindow = AsHwnd(GetOutputWindow()),
          .Windowed = !fullScreen,
          .SwapEffect = DXGI_SWAP_EFFECT_DISCARD,
          .Flags = DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH};
}

}  // namespace

// A swap chain must not be released in full screen.
SwapChain::~SwapChain() { SetFullScreen(false); }

// Success is judged by the chain and not by the result code, which is logged either way. A failure
// after that point returns false but leaves the chain in place for the destructor to handle.
bool SwapChain::Create() {
  const bool fullScreen = IsExclusiveFullScreen();
  const Size size = ChooseBufferSize(fullScreen);
  const DXGI_SWAP_CHAIN_DESC desc = DescribeChain(size, fullScreen, ChooseSamples(*device_.Get()));
  IDXGIFactory2* const factory2 = device_.Factory2();

  AddLogTextU16(factory2 ? u"IDXGISwapChain2 を作成します.... " : u"IDXGISwapChain を作成します.... ");
  const HRESULT created = factory2 ? CreateChain(*factory2, desc) : CreateChain(device_.Factory(), desc);
  // A chain may come with a status, such as that the window is covered.
  if (!chain_) return Fail(kFailedWithCode, created);
  fullScreen_ = fullScreen;
  // The window's mode is the library's to change.
  device_.Factory().MakeWindowAssociation(desc.OutputWindow, DXGI_MWA_NO_WINDOW_CHANGES | DXGI_MWA_NO_ALT_ENTER);
  AddLogTextU16(u"成功\n");
  AddLogFormatU16(factory2 ? u"IDXGIFactory2->CreateSwapChainForHwnd の戻り値：0x%08x"
                           : u"IDXGIFactory->CreateSwapChain の戻り値：0x%08x",
                  created);

  // The output is kept from here on: SetFullScreen names it as the screen to fill, and
  // WaitForVBlank waits on it.
  AddLogTextU16(u"IDXGIOutput を取得します.... ");
  if (const HRESULT result = chain_->GetContainingOutput(&output_); result != S_OK)
    return Fail(kFailedWithCode, result);
  AddLogTextU16(u"成功\n");
  return TakeBackBuffer();
}

// Takes the description by value because CreateSwapChain wants a pointer to one it may write to.
HRESULT SwapChain::CreateChain(IDXGIFactory& factory, DXGI_SWAP_CHAIN_DESC desc) {
  return factory.CreateSwapChain(device_.Get(), &desc, &chain_);
}

// Splits the same description into the two that this factory takes, so both ways of creation ask
// for the same buffers and mode.
HRESULT SwapChain::CreateChain(IDXGIFactory2& factory, const DXGI_SWAP_CHAIN_DESC& desc) {
  const DXGI_SWAP_CHAIN_DESC1 buffers{.Width = desc.BufferDesc.Width,
                                      .Height = desc.BufferDesc.Height,
                                      .Format = desc.BufferDesc.Format,
                                      .SampleDesc = desc.SampleDesc,
                                      .BufferUsage = desc.BufferUsage,
                                      .BufferCount = desc.BufferCount,
                                      .Scaling = DXGI_SCALING_STRETCH,
                                      .SwapEffect = desc.SwapEffect,
                                      .Flags = desc.Flags};
  const DXGI_SWAP_CHAIN_FULLSCREEN_DESC display{.RefreshRate = desc.BufferDesc.RefreshRate, .Windowed = desc.Windowed};
  // The newer interface is received here and kept as its base, IDXGISwapChain. If creation fails
  // it stays null, which is how Create notices.
  ComPtr<IDXGISwapChain1> chain;
  const HRESULT result =
      factory.CreateSwapChainForHwnd(device_.Get(), desc.OutputWindow, &buffers, &display, nullptr, &chain);
  chain_ = chain.Get();
  return result;
}

// A failure leaves an empty texture instead of an outdated one, and its truth value is the result.
bool SwapChain::TakeBackBuffer() {
  backBuffer_ = Texture::FromBackBuffer(*device_.Get(), *chain_.Get()).value_or(Texture());
  return static_cast<bool>(backBuffer_);
}

void SwapChain::Resize(Size size) {
  // ResizeBuffers fails while anything still refers to the old buffers. The own texture is let go
  // here; views of it bound to the context must be unbound before the call.
  backBuffer_ = {};
  if (chain_->ResizeBuffers(kBufferCount, size.width, size.height, kScreenFormat, 0) != S_OK) {
    AddLogTextU16(u"バックバッファのサイズ変更に失敗しました\n");
  }
  // Taken again even after a failed resize, since the chain then still has its former buffers.
  TakeBackBuffer();
}

void SwapChain::SetFullScreen(bool fullScreen) {
  // The chain is tested first, so without one the recorded mode stays as it was. The exchange
  // stores the new mode and compares the old, so asking for the current mode does nothing. An
  // output may be named only when entering full screen.
  if (!chain_ || std::exchange(fullScreen_, fullScreen) == fullScreen) return;
  chain_->SetFullscreenState(fullScreen, fullScreen ? output_.Get() : nullptr);
}

// An interval of 1 waits for the next vertical blank, 0 presents at once. The result goes to the
// caller unexamined.
HRESULT SwapChain::Present(bool waitForVBlank) { return chain_->Present(waitForVBlank ? 1 : 0, 0); }

void SwapChain::WaitForVBlank() { output_->WaitForVBlank(); }

}  // namespace varur::d3d11
