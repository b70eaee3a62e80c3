// The main window as the Windows interfaces know it.
#pragma once

#include <windows.h>

#include "media/window/window.h"

namespace varur {

inline HWND AsHwnd(NativeWindow window) { return static_cast<HWND>(window); }
// Asks anew on each call, so it is null before the window opens and after desktop::Forget.
inline HWND MainHwnd() { return AsHwnd(GetMainWindow()); }

inline Rect FromWindows(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
inline RECT ToWindows(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Passes all four values on unchanged, for messages that nothing else has answered.
inline LRESULT HandleByDefault(const WindowMessage& message) {
  return DefWindowProcW(AsHwnd(message.window), message.id, message.wParam, message.lParam);
}

}  // namespace varur
