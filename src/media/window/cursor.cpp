#include "media/window/cursor.h"

#include "media/window/desktop.h"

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

void SetMouseCursorConfined(bool confined) {
  const WindowLayout layout = GetWindowLayout();
  const Rect picture = Rect::At(layout.client.Origin() + layout.picture.Origin(), layout.picture.Extent());
  desktop::ConfineCursor(confined && !picture.Empty() ? std::optional(picture) : std::nullopt);
}

}  // namespace varur
