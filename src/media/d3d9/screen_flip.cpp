#include "media/d3d9/screen_flip.h"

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

// `place` tells the callers apart in the log.
bool Stretch(const Renderer& renderer, const Rect& to, D3DTEXTUREFILTERTYPE filter, const char16_t* place) {
  const HRESULT result =
      CopySurfaceRect(renderer.device, renderer.Screen(), ScreenBounds(), renderer.backBuffer.Get(), to, filter);
  return SUCCEEDED(result) || Fail(u"Direct3DDevice9 StretchRect 失敗 箇所%s 戻り値 0x%08x", place, result);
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

// In a window the back buffer has the screen's size, and the present does the scaling.
bool FillBackBuffer(Renderer& renderer, const Rect& picture) {
  if (!renderer.subBackBuffer) return true;
  const Rect whole = Rect::At({}, SizeOf(*renderer.backBuffer.Get()));
  if (IsWindowMode()) return Stretch(renderer, whole, D3DTEXF_NONE, u"１");
  if (whole == ScreenBounds()) return Stretch(renderer, whole, D3DTEXF_NONE, u"２");
  return TransferScaled(renderer, picture) ||
         Fail(u"サブバックバッファの内容をバックバッファへ転送する処理が失敗しました");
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

bool Present(Renderer& renderer, const WindowLayout& layout) {
  const HWND window = AsHwnd(GetOutputWindow());
  IDirect3DSwapChain9& swapChain = renderer.device.SwapChain();
  if (!IsWindowMode()) return SUCCEEDED(swapChain.Present(nullptr, nullptr, window, nullptr, 0));

  // Only a maximised window whose picture neither the user nor the program sizes has margins. The rounding of the
  // extend rate can leave a seam of a pixel between the picture and the client's edge, which the picture then covers.
  const bool margins = layout.maximisedClient && !layout.resizable && !layout.keepsSize;
  const Rect picture = margins ? SnapEdges(layout.picture, Rect::At({}, *layout.maximisedClient), 1) : layout.picture;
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

bool ScreenFlip(Renderer& renderer) {
  renderer.FinishDrawing();
  if (!IsWindow(AsHwnd(GetOutputWindow()))) return true;
  const WindowLayout layout = GetWindowLayout();
  if (!layout.minimised) return FillBackBuffer(renderer, layout.picture) && Present(renderer, layout);

  // With no present to wait for, the game would race.
  if (CurrentScreenMode().waitForVBlank && GetRunWhileInactive()) WaitForNextVerticalBlank();
  return true;
}

}  // namespace varur::d3d9
