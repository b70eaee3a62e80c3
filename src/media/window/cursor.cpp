#include "media/window/cursor.h"

#include "media/window/desktop.h"
#include "media/window/screen_mode.h"
#include "media/window/window_geometry.h"

namespace varur {

void UpdateCursor(const WindowState& window) {
  const bool hidden =
      !GetMouseCursorVisible() && (IsExclusiveFullScreen() || window.client.Contains(desktop::CursorPosition()));
  desktop::SetCursorShown(!hidden);
}

void ReapplyCursorSetting(WindowState& window) {
  UpdateCursor(window);
  desktop::PostCursorUpdate();
  window.appliedCursorVisible = GetMouseCursorVisible();
}

void SetMouseCursorVisible(bool visible) {
  MainWindowSettings().cursorVisible = visible;
  WindowState* window = MainWindowState();
  if (window && window->appliedCursorVisible != visible) ReapplyCursorSetting(*window);
}

bool GetMouseCursorVisible() { return MainWindowSettings().cursorVisible; }

// From the client area's corner, the screen at the window's extend rate; a picture centred in a maximised window
// is not followed.
void SetMouseCursorConfined(bool confined) {
  const Rect area =
      Rect::At(GetWindowLayout().client.Origin(), Extend(GetScreenSizeOrDefault(), GetWindowExtendRate()));
  desktop::ConfineCursor(confined && !area.Empty() ? std::optional(area) : std::nullopt);
}

}  // namespace varur
