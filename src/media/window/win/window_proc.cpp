#include "media/window/win/window_proc.h"

#include <dbt.h>
#include <mmsystem.h>
#include <windowsx.h>

#include <optional>
#include <vector>

#include "media/base/log.h"
#include "media/window/activation.h"
#include "media/window/cursor.h"
#include "media/window/desktop.h"
#include "media/window/win/hwnd.h"
#include "media/window/win/optional_functions.h"
#include "media/window/window_events.h"

namespace varur {
namespace {

// Reserved for socket events. No socket is ever opened, so one can only be a stray.
constexpr UINT kSocketMessage = 0x505;
// In exclusive full screen, this many rows at the top of the display count as the menu.
constexpr int kMenuStripHeight = 8;

// Windows marks the placements that it makes for maximising, minimising and restoring a window.
constexpr UINT kStateChanged = 0x8000;

// Nothing where the default procedure is to have its turn.
using Answer = std::optional<LRESULT>;

Point PointOf(const WindowMessage& message) { return {GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)}; }
RECT& RectOf(const WindowMessage& message) { return *reinterpret_cast<RECT*>(message.lParam); }

WindowShape ShapeOf(WPARAM sizeType) {
  switch (sizeType) {
    case SIZE_MINIMIZED: return WindowShape::kMinimised;
    case SIZE_MAXIMIZED: return WindowShape::kMaximised;
    default: return WindowShape::kNormal;
  }
}

std::optional<EditingKey> EditingKeyOf(WPARAM virtualKey) {
  switch (virtualKey) {
    case VK_DELETE: return EditingKey::kDelete;
    case VK_LEFT: return EditingKey::kLeft;
    case VK_RIGHT: return EditingKey::kRight;
    case VK_UP: return EditingKey::kUp;
    case VK_DOWN: return EditingKey::kDown;
    case VK_HOME: return EditingKey::kHome;
    case VK_END: return EditingKey::kEnd;
    case VK_PRIOR: return EditingKey::kPageUp;
    case VK_NEXT: return EditingKey::kPageDown;
    default: return std::nullopt;
  }
}

void Paint(WindowState& window, HWND hwnd) {
  PAINTSTRUCT paint;
  const HDC context = BeginPaint(hwnd, &paint);
  if (!context) return;
  if (const auto rgb = OnPaint(window, FromWindows(paint.rcPaint))) {
    SetDCBrushColor(context, RGB(*rgb >> 16, *rgb >> 8, *rgb));
    FillRect(context, &paint.rcPaint, GetStockBrush(DC_BRUSH));
  }
  EndPaint(hwnd, &paint);
}

// False when the records cannot be read. Otherwise their handle is closed here.
bool ReportTouch(WindowState& window, const WindowMessage& message) {
  const OptionalWindowFunctions& touch = GetOptionalWindowFunctions();
  const auto handle = reinterpret_cast<HTOUCHINPUT>(message.lParam);
  std::vector<TOUCHINPUT> records(LOWORD(message.wParam));
  if (records.empty() || !touch.getTouchInputInfo || !touch.closeTouchInputHandle ||
      !touch.getTouchInputInfo(handle, records.size(), records.data(), sizeof(TOUCHINPUT)))
    return false;
  touch.closeTouchInputHandle(handle);

  std::vector<TouchPoint> points;
  for (const TOUCHINPUT& record : records) {
    if (record.dwFlags & TOUCHEVENTF_UP) continue;
    points.push_back(
        {.id = record.dwID,
         .position = MapScreenToDrawPoint({TOUCH_COORD_TO_PIXEL(record.x), TOUCH_COORD_TO_PIXEL(record.y)}),
         .microseconds = std::int64_t{records.front().dwTime} * 1000});
  }
  window.listener.OnTouch(points);
  return true;
}

// A maximised window covers the work area of its display, and only maximising or restoring it moves it. Some window
// managers answer a placement late, after the window has been maximised: taking that answer would shrink the window to
// its earlier rectangle, and the window system would then count it as restored. So such a placement is refused.
void KeepMaximisedRect(const WindowState& window, HWND hwnd, WINDOWPOS& placement) {
  constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE;
  if (window.placing || (placement.flags & kKeep) == kKeep || (placement.flags & kStateChanged) || !IsZoomed(hwnd))
    return;

  const Rect outer = desktop::OuterRect();
  const Rect proposed = Rect::At(placement.flags & SWP_NOMOVE ? outer.Origin() : Point{placement.x, placement.y},
                                 placement.flags & SWP_NOSIZE ? outer.Extent() : Size{placement.cx, placement.cy});

  // The display that the window is moved to, which may be another one.
  const RECT edges = ToWindows(proposed);
  MONITORINFO display{.cbSize = sizeof display};
  if (!GetMonitorInfoW(MonitorFromRect(&edges, MONITOR_DEFAULTTONEAREST), &display)) return;
  if (!proposed.Contains(FromWindows(display.rcWork))) placement.flags |= kKeep;
}

Answer HandleLifeMessage(WindowState& window, const WindowMessage& message) {
  switch (message.id) {
    case WM_CLOSE:
      OnCloseRequested(window);
      DestroyWindow(AsHwnd(message.window));
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      OnDestroyed();
      break;
    case WM_ACTIVATE:
      QueueWindowActivation(window, LOWORD(message.wParam) != WA_INACTIVE && HIWORD(message.wParam) == 0);
      break;
    case WM_ACTIVATEAPP:
      if (!message.wParam) QueueWindowActivation(window, false);
      break;
    case WM_DISPLAYCHANGE: OnDisplayChanged(window, static_cast<int>(message.wParam)); break;
    case WM_DEVICECHANGE:
      if (message.wParam == DBT_DEVNODES_CHANGED) window.listener.OnDevicesChanged();
      break;
    case MM_MCINOTIFY: window.listener.OnMciNotification(); break;
    case kSocketMessage: AddLogTextU16(u"通信エラー No.1\n"); return 0;
  }
  return std::nullopt;
}

Answer HandleSystemCommand(WindowState& window, WPARAM command) {
  if (command == SC_SCREENSAVE || command == SC_MONITORPOWER) return 1;
  if (command == SC_MOVE) OnModalLoopEntered(window);
  return std::nullopt;
}

Answer HandleFrameMessage(WindowState& window, const WindowMessage& message) {
  switch (message.id) {
    case WM_PAINT: Paint(window, AsHwnd(message.window)); break;
    case WM_MOVE: OnMoved(window); break;
    case WM_WINDOWPOSCHANGING:
      KeepMaximisedRect(window, AsHwnd(message.window), *reinterpret_cast<WINDOWPOS*>(message.lParam));
      break;
    case WM_SIZE: OnResized(window, ShapeOf(message.wParam)); break;
    case WM_SIZING:
      RectOf(message) =
          ToWindows(OnSizing(window, static_cast<SizingEdge>(message.wParam), FromWindows(RectOf(message))));
      break;
    case WM_MOVING:
      if (IsExclusiveFullScreen()) RectOf(message) = ToWindows(desktop::OuterRect());
      break;
    case WM_NCHITTEST:
      if (const int y = PointOf(message).y;
          y >= 0 && y < kMenuStripHeight && IsExclusiveFullScreen() && window.screen.DrawsWithHardware())
        return HTMENU;
      break;
    case WM_NCRBUTTONDOWN:
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
      if (!IsExclusiveFullScreen()) OnModalLoopEntered(window);
      break;
    case WM_EXITMENULOOP:
    case WM_EXITSIZEMOVE:
    case WM_SETCURSOR: OnModalLoopLeft(window); break;
    case WM_SYSCOMMAND: return HandleSystemCommand(window, GET_SC_WPARAM(message.wParam));
  }
  return std::nullopt;
}

Answer HandlePointerMessage(WindowState& window, const WindowMessage& message) {
  const auto button = [&](MouseButton which, bool down) {
    OnMouseButton(window, which, down, PointOf(message));
    UpdateCursor(window);
  };
  switch (message.id) {
    case WM_LBUTTONDOWN: button(MouseButton::kLeft, true); break;
    case WM_LBUTTONUP: button(MouseButton::kLeft, false); break;
    case WM_RBUTTONDOWN: button(MouseButton::kRight, true); break;
    case WM_RBUTTONUP: button(MouseButton::kRight, false); break;
    case WM_MBUTTONDOWN: button(MouseButton::kMiddle, true); break;
    case WM_MBUTTONUP: button(MouseButton::kMiddle, false); break;
    case WM_MOUSEMOVE:
    case WM_SETCURSOR: UpdateCursor(window); break;
    case WM_MOUSEWHEEL: window.listener.OnWheel(WheelAxis::kVertical, GET_WHEEL_DELTA_WPARAM(message.wParam)); break;
    case WM_MOUSEHWHEEL: window.listener.OnWheel(WheelAxis::kHorizontal, GET_WHEEL_DELTA_WPARAM(message.wParam)); break;
    case WM_TOUCH: return ReportTouch(window, message) ? Answer(0) : std::nullopt;
  }
  return std::nullopt;
}

Answer HandleKeyboardMessage(WindowState& window, const WindowMessage& message) {
  switch (message.id) {
    case WM_KEYDOWN:
      if (const auto key = EditingKeyOf(message.wParam)) window.listener.OnEditingKey(*key);
      break;
    case WM_CHAR: window.listener.OnCharacter(static_cast<char16_t>(message.wParam)); break;
    case WM_SYSCHAR: return 0;  // There is no menu to look the letter up in, and Windows would beep.
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_SETCONTEXT:
    case WM_IME_NOTIFY:
    case WM_IME_REQUEST: return window.listener.OnImeMessage(message);
  }
  return std::nullopt;
}

Answer AskHook(const WindowMessage& message) {
  WindowSettings& settings = MainWindowSettings();
  if (!settings.hook) return std::nullopt;
  settings.hookHandled = false;
  const LRESULT result = settings.hook(message);
  return settings.hookHandled ? Answer(result) : std::nullopt;
}

}  // namespace

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT id, WPARAM wParam, LPARAM lParam) {
  const WindowMessage message{hwnd, id, wParam, lParam};
  if (const Answer answer = AskHook(message)) return *answer;

  // The messages sent from within the creation call concern a window that is not on record yet.
  if (WindowState* window = MainWindowState(); window && hwnd == MainHwnd()) {
    for (const auto handle : {HandleLifeMessage, HandleFrameMessage, HandlePointerMessage, HandleKeyboardMessage}) {
      if (const Answer answer = handle(*window, message)) return *answer;
    }
  }
  return HandleByDefault(message);
}

}  // namespace varur
