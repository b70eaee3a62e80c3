#include "media/d3d9/screen_flip.h"

#include <algorithm>
#include <utility>

#include "media/d3d9/draw_2d.h"
#include "media/graphics/device_log.h"
#include "media/graphics/vertical_blank.h"
#include "media/window/screen_mode.h"
#include "media/window/win/hwnd.h"
#include "media/window/window_geometry.h"

namespace varur::d3d9 {
namespace {

// For a moment after maximising, the system still repaints the margins with what was there.
constexpr int kMarginFills = 3;

Rect ScreenBounds() { return Rect::At({}, GetScreenSizeOrDefault()); }

// The lines of a failed transfer are left open.
bool FailOnTheLine(std::u16string_view format, const auto&... arguments) {
  AddLogTextU16(Format(format, arguments...));
  return false;
}

// `place` tells the callers apart in the log.
bool Stretch(const Renderer& renderer, const Rect& to, D3DTEXTUREFILTERTYPE filter, const char16_t* place) {
  const HRESULT result =
      CopySurfaceRect(renderer.device, renderer.Screen(), ScreenBounds(), renderer.backBuffer.Get(), to, filter);
  return SUCCEEDED(result) || FailOnTheLine(u"Direct3DDevice9 StretchRect 失敗 箇所%s 戻り値 0x%08x", place, result);
}

bool TransferScaled(Renderer& renderer, const Rect& picture) {
  renderer.device->ColorFill(renderer.backBuffer.Get(), nullptr, 0);
  const bool linear = CurrentScreenMode().scalingFilter == ScalingFilter::kLinear;
  if (!renderer.screenTexture) {
    const bool canSmooth = (renderer.device.Caps().StretchRectFilterCaps & D3DPTFILTERCAPS_MAGFLINEAR) != 0;
    return Stretch(renderer, picture, linear && canSmooth ? D3DTEXF_LINEAR : D3DTEXF_POINT, u"３");
  }
  const bool drawn = DrawCopyPass(
      renderer, {{CopySource(renderer.screenTexture, ScreenBounds())}, renderer.backBuffer.Get(), picture, linear});
  renderer.state.EndSceneIfBegun();
  return drawn;
}

// A display mode of a whole multiple of the screen shows it at its own size.
bool ShowsTheScreenUnscaled() {
  return !IsWindowMode() && QueryFullScreenResolutionMode() == FullScreenResolution::kWholeMultiple;
}

// In a window the back buffer has the screen's size, and the present does the scaling.
bool FillBackBuffer(Renderer& renderer, const Rect& picture) {
  if (!renderer.subBackBuffer) return true;
  const Rect whole = Rect::At({}, SizeOf(*renderer.backBuffer.Get()));
  if (IsWindowMode()) return Stretch(renderer, whole, D3DTEXF_NONE, u"１");
  if (ShowsTheScreenUnscaled()) return Stretch(renderer, whole, D3DTEXF_NONE, u"２");
  return TransferScaled(renderer, picture) ||
         FailOnTheLine(u"サブバックバッファの内容をバックバッファへ転送する処理が失敗しました");
}

void PaintAround(HWND window, const Rect& picture) {
  RECT client{};
  const HDC context = GetClientRect(window, &client) ? GetDC(window) : nullptr;
  if (!context) return;
  const DrawState& state = GetDrawState();
  const Rgba color = state.backgroundSet ? state.background : Rgba{};
  SetDCBrushColor(context, RGB(color.red, color.green, color.blue));
  ExcludeClipRect(context, picture.left, picture.top, picture.right, picture.bottom);
  FillRect(context, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  SelectClipRgn(context, nullptr);
  ReleaseDC(window, context);
}

bool Present(Renderer& renderer, const WindowLayout& layout, HWND window) {
  IDirect3DSwapChain9& swapChain = renderer.device.SwapChain();
  if (!IsWindowMode()) return SUCCEEDED(swapChain.Present(nullptr, nullptr, window, nullptr, 0));

  // Only a maximised window whose picture neither the user nor the program sizes has margins.
  const bool margins = layout.maximisedClient && !layout.resizable && !layout.keepsSize;
  const Rect picture = PresentedPicture(layout, CurrentScreenMode().emulate320x240);
  const RECT from = ToWindows(ScreenBounds());
  const RECT to = ToWindows(picture);
  if (FAILED(swapChain.Present(&from, &to, window, nullptr, 0))) return false;
  if (!margins) return true;
  if (TakeJustMaximised()) renderer.marginFillsLeft = kMarginFills;
  if (renderer.marginFillsLeft > 0) {
    --renderer.marginFillsLeft;
    PaintAround(window, picture);
  }
  return true;
}

}  // namespace

bool SetupSubBackBuffer(Renderer& renderer) {
  if (renderer.subBackBuffer) return true;
  renderer.FinishDrawing();
  const Size screen = GetScreenSizeOrDefault();
  const D3DFORMAT format = renderer.device.BackBufferFormat();
  const Size size = GetDrawState().device.powerOfTwoTexturesOnly ? RoundUpToPowersOfTwo(screen) : screen;
  renderer.screenTexture =
      Texture::Create(renderer.device, {size, format, D3DUSAGE_RENDERTARGET},
                      {u"サブバックバッファ用テクスチャの作成に失敗しました  Format:%d  SizeX:%d  SizeY:%d ",
                       u"サブバックバッファ用テクスチャのサーフェスアドレスの取得に失敗しました"})
          .value_or(Texture());
  Surface surface =
      renderer.screenTexture ? renderer.screenTexture.SurfaceOf() : CreateRenderTarget(renderer.device, screen, format);
  if (!surface) return Fail(u"サブバックバッファの作成に失敗しました");

  // Only the screen's part of the back buffer: in full screen that is larger, and stretched whole it would shrink.
  const Size backBuffer = SizeOf(*renderer.backBuffer.Get());
  const Rect drawn{0, 0, std::min(backBuffer.width, screen.width), std::min(backBuffer.height, screen.height)};
  CopySurfaceRect(renderer.device, renderer.backBuffer.Get(), drawn, surface.Get(), drawn);
  renderer.device->ColorFill(renderer.backBuffer.Get(), nullptr, 0);
  // The next draw to the back screen binds it.
  renderer.subBackBuffer = std::move(surface);
  return true;
}

bool ScreenFlip(Renderer& renderer) {
  // The flip goes on without one, from the back buffer.
  if (!ShowsTheScreenUnscaled()) SetupSubBackBuffer(renderer);
  renderer.FinishDrawing();
  const HWND window = AsHwnd(GetOutputWindow());
  if (!IsWindow(window)) return false;
  const WindowLayout layout = GetWindowLayout();
  if (!FillBackBuffer(renderer, layout.picture)) return false;
  if (!layout.minimised) return Present(renderer, layout, window);

  // With no present to wait for, the game would race.
  if (CurrentScreenMode().waitForVBlank && GetRunWhileInactive()) WaitForNextVerticalBlank();
  return true;
}

}  // namespace varur::d3d9
