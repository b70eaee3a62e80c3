/*
 * Owns the program's one main window and wraps the Win32 calls that create, restyle, place and
 * destroy it, together with desktop-wide matters such as the cursor, the display mode and the
 * screen saver. The functions share one handle, which Open fills and Forget clears. The class must
 * be registered before Open, since creation looks it up by name. Messages that DispatchMessages
 * takes from the queue reach MainWindowProc through that class, and a quit message becomes the
 * library's quit request.
 */
#include "media/window/desktop.h"

#include <windows.h>

#include <windowsx.h>

#include "media/base/library_state.h"
#include "media/base/win/wide.h"
#include "media/window/win/hwnd.h"
#include "media/window/win/optional_functions.h"
#include "media/window/win/window_proc.h"

namespace varur::desktop {
namespace {

// Open, FrameOf and SetStyle hand the style bits to Windows unconverted, so a constant that
// differed would give the window another style.
static_assert(WindowStyle::kPopup == WS_POPUP && WindowStyle::kMaximised == WS_MAXIMIZE &&
              WindowStyle::kCaption == WS_CAPTION && WindowStyle::kSystemMenu == WS_SYSMENU &&
              WindowStyle::kSizingFrame == WS_THICKFRAME && WindowStyle::kMinimiseBox == WS_MINIMIZEBOX &&
              WindowStyle::kMaximiseBox == WS_MAXIMIZEBOX && WindowStyle::kExtendedTopmost == WS_EX_TOPMOST &&
              WindowStyle::kExtendedToolWindow == WS_EX_TOOLWINDOW && WindowStyle::kExtendedEdge == WS_EX_WINDOWEDGE);

constexpr UINT kKeepRect = SWP_NOMOVE | SWP_NOSIZE;

// Null until Open succeeds, and again after Forget.
HWND window = nullptr;

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

HICON Icon(int id) {
  // The system's icons belong to no module, hence the null instance; other ids are resources of
  // the executable.
  return id == 0 ? LoadIconW(nullptr, IDI_APPLICATION) : LoadIconW(Instance(), MAKEINTRESOURCEW(id));
}

}  // namespace

// The search covers the top-level windows of all processes, so another running instance is found
// too.
bool HasWindowOfClass(const std::u16string& className) { return FindWindowW(AsWide(className), nullptr) != nullptr; }

bool RegisterWindowClass(const std::u16string& className, int iconId) {
  // With the null brush Windows does not erase the background, which leaves filling it to
  // WM_PAINT. The two style bits have the whole client area repainted when its width or height
  // changes.
  const WNDCLASSEXW windowClass{.cbSize = sizeof(WNDCLASSEXW),
                                .style = CS_HREDRAW | CS_VREDRAW,
                                .lpfnWndProc = MainWindowProc,
                                .hInstance = Instance(),
                                .hIcon = Icon(iconId),
                                .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                                .hbrBackground = GetStockBrush(NULL_BRUSH),
                                .lpszClassName = AsWide(className)};
  return RegisterClassExW(&windowClass) != 0;
}

// Windows refuses this while a window of the class still exists, so the window has to be destroyed
// first.
void UnregisterWindowClass(const std::u16string& className) { UnregisterClassW(AsWide(className), Instance()); }

// Creation sends messages before it returns. `window` does not yet hold the new handle then, so
// MainWindowProc passes them to the default procedure unless the hook takes them.
bool Open(const std::u16string& className, const std::u16string& title, WindowStyle style, const Rect& outer) {
  // Maximising is left to Show, so that the window has an ordinary rectangle to return to.
  window = CreateWindowExW(style.extendedBits, AsWide(className), AsWide(title), style.bits & ~WS_MAXIMIZE, outer.left,
                           outer.top, outer.Width(), outer.Height(), nullptr, nullptr, Instance(), nullptr);
  // Without this registration Windows sends the window no WM_TOUCH.
  if (const auto registerTouch = GetOptionalWindowFunctions().registerTouchWindow; window && registerTouch)
    registerTouch(window, 0);
  return window != nullptr;
}

NativeWindow Window() { return window; }

void Show(bool maximised) {
  ShowWindow(window, maximised ? SW_MAXIMIZE : SW_SHOW);
  // Paints at once if anything is due, without waiting for the next pass over the queue.
  UpdateWindow(window);
}

// Posted, not sent, so the close is handled in a later pump and not inside the caller.
void PostClose() { PostMessageW(window, WM_CLOSE, 0, 0); }

void Forget() {
  // The window may be gone already, as the WM_CLOSE handler destroys it. Destroying comes before
  // the queue is emptied, because WM_DESTROY can post the very quit message that has to be
  // removed.
  if (IsWindow(window)) DestroyWindow(window);
  window = nullptr;
  // A quit message left in the queue would close the next message box, or the next window, at once.
  for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessageW(&message);
}

// False only if the queue was empty from the start. The null window filter also takes messages for
// the thread's other windows, such as the dialog.
bool DispatchMessages(NativeWindow dialog) {
  bool any = false;
  for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); any = true) {
    // Once the program is to end, each pass takes one more message and drops it.
    if (GetQuitRequest()) return true;
    if (message.message == WM_QUIT) {
      // IsDialogMessageW has already translated and dispatched a message that it accepts, so
      // passing it on again would handle it twice.
      SetQuitRequest();
    } else if (!dialog || !IsDialogMessageW(AsHwnd(dialog), &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return any;
}

Rect OuterRect() {
  RECT rect{};
  GetWindowRect(window, &rect);
  return FromWindows(rect);
}

Rect ClientRect() {
  RECT rect{};
  POINT origin{};
  GetClientRect(window, &rect);
  // GetClientRect puts the corner at 0, 0, so right and bottom are the size. A 640 by 480 client
  // area with its corner at 100, 50 on the desktop gives the edges 100, 50, 740, 530.
  ClientToScreen(window, &origin);
  return Rect::At({origin.x, origin.y}, {rect.right, rect.bottom});
}

Rect FrameOf(WindowStyle style) {
  RECT rect{};
  // Growing an empty rectangle leaves just the frame's thickness on each side. Borders of 8 with a
  // caption of 23 give -8, -31, 8, 8. FALSE stands for no menu.
  AdjustWindowRectEx(&rect, style.bits, FALSE, style.extendedBits);
  return FromWindows(rect);
}

void SetStyle(WindowStyle style) {
  // Whether the window is maximised is a state that only showing it may change.
  const bool staysMaximised = IsZoomed(window) && style.Has(WindowStyle::kMaximised);
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  // Asked afresh, because restoring a minimised window can bring it back maximised.
  if (IsZoomed(window) && !staysMaximised) ShowWindow(window, SW_RESTORE);
  const DWORD bits = staysMaximised ? style.bits : style.bits & ~WS_MAXIMIZE;
  SetWindowLongW(window, GWL_EXSTYLE, static_cast<LONG>(style.extendedBits));
  // Writing the style replaces all its bits, so WS_VISIBLE is put back to keep the window shown.
  // Windows caches the frame, and the new one counts only after a SetWindowPos with
  // SWP_FRAMECHANGED, as in RedrawFrame.
  SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(bits | WS_VISIBLE));
}

void RedrawFrame() {
  SetWindowPos(window, nullptr, 0, 0, 0, 0, kKeepRect | SWP_NOZORDER | SWP_FRAMECHANGED);
  UpdateWindow(window);
}

void SetTitle(const std::u16string& title) { SetWindowTextW(window, AsWide(title)); }

// The icon belongs to the class, not to the single window.
void SetIcon(int iconId) { SetClassLongPtrW(window, GCLP_HICON, reinterpret_cast<LONG_PTR>(Icon(iconId))); }

void Place(const Rect& outer, Stacking stacking) {
  // SWP_NOZORDER makes Windows ignore the insertion handle below, so kUnchanged leaves a topmost
  // window topmost.
  const UINT flags = stacking == Stacking::kUnchanged ? SWP_NOZORDER | SWP_NOACTIVATE : SWP_FRAMECHANGED;
  SetWindowPos(window, stacking == Stacking::kTopmost ? HWND_TOPMOST : HWND_NOTOPMOST, outer.left, outer.top,
               outer.Width(), outer.Height(), flags);
  // HWND_NOTOPMOST does nothing to a window that is not topmost, so raising it takes this further
  // call.
  if (stacking == Stacking::kTop) BringToTop();
}

void SetTopmost(bool topmost) {
  SetWindowPos(window, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, kKeepRect | SWP_NOREDRAW | SWP_NOACTIVATE);
}

void BringToTop() { BringWindowToTop(window); }

void Activate() { SetActiveWindow(window); }

void SeizeForeground() {
  // Windows grants the foreground to a thread that shares its input with the one that has it.
  const DWORD self = GetCurrentThreadId();
  const DWORD holder = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
  // With no foreground window the holder is 0 and attaching fails; the request below is still
  // made.
  const bool attached = holder != self && AttachThreadInput(self, holder, TRUE);
  SetForegroundWindow(window);
  // Left attached, the two threads would go on sharing their input state.
  if (attached) AttachThreadInput(self, holder, FALSE);
}

void Minimise() { ShowWindow(window, SW_MINIMIZE); }

Point CursorPosition() {
  POINT position{};
  GetCursorPos(&position);
  return {position.x, position.y};
}

void MoveCursor(Point position) { SetCursorPos(position.x, position.y); }

// Windows shows the cursor while a counter is not negative. It is brought to exactly 0 or -1.
void ConfineCursor(std::optional<Rect> area) {
  const RECT edges = area ? RECT{area->left, area->top, area->right, area->bottom} : RECT{};
  ClipCursor(area ? &edges : nullptr);
}

void SetCursorShown(bool shown) {
  if (!shown) SetCursor(nullptr);
  const int wanted = shown ? 0 : -1;
  // Hiding from a count of 2 steps through 1 and 0 to -1. Showing from 0 overshoots to 1, and the
  // loop then steps back to 0.
  for (int count = ShowCursor(shown); count != wanted;) {
    const int next = ShowCursor(count < wanted);
    // A counter that has stopped moving would keep the loop running for ever.
    if (next == count) return;
    count = next;
  }
}

// MainWindowProc answers this message by updating the cursor.
void PostCursorUpdate() { PostMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), 0); }

Rect PrimaryDisplay() { return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

int ColorBits() {
  const HDC context = GetDC(nullptr);
  const int bits = GetDeviceCaps(context, PLANES) * GetDeviceCaps(context, BITSPIXEL);
  ReleaseDC(nullptr, context);
  return bits;
}

std::optional<Rect> TaskBar() {
  RECT rect;
  // Without a task bar FindWindowW gives null and GetWindowRect fails, so the unset rectangle is
  // never read.
  if (!GetWindowRect(FindWindowW(L"Shell_TrayWnd", nullptr), &rect)) return std::nullopt;
  return FromWindows(rect);
}

// A null mode with no flags returns to the mode stored in the registry.
void RestoreDisplayMode() { ChangeDisplaySettingsW(nullptr, 0); }

void SetCompositionEnabled(bool enabled) {
  // The values of DWM_EC_ENABLECOMPOSITION and DWM_EC_DISABLECOMPOSITION.
  if (const auto enable = GetOptionalWindowFunctions().enableComposition) enable(enabled ? 1 : 0);
}

bool IsScreenSaverEnabled() {
  BOOL enabled = FALSE;
  SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, &enabled, 0);
  return enabled;
}

void SetScreenSaverEnabled(bool enabled) {
  // The change affects the whole session, but without SPIF_UPDATEINIFILE it is not written to the
  // user's profile.
  SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, enabled, nullptr, SPIF_SENDCHANGE);
}

}  // namespace varur::desktop
