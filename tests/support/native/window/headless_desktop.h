// The window system of the native build: one window that nobody sees, and a user played by the test.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/base/geometry.h"
#include "media/window/window_listener.h"
#include "media/window/window_style.h"

namespace test {

struct HeadlessDesktop {
  // A window with a caption has this much around its client area.
  static constexpr varur::Rect kFrame{-4, -24, 4, 4};

  // The surroundings, which a test may change.
  int colorBits = 32;
  std::optional<varur::Rect> taskBar;
  std::u16string otherInstanceClass;
  bool refusesWindows = false;
  bool screenSaverEnabled = true;
  varur::Point cursor;  // varur::SetMouseCursorPosition moves it in screen pixels

  // What the library has done.
  bool windowExists = false;
  std::u16string title;
  std::vector<std::u16string> titles;  // Every one that was set, the newest last.
  varur::WindowStyle style;
  varur::Rect outer;
  bool maximised = false;
  bool topmost = false;
  bool cursorShown = true;
  std::optional<varur::Rect> cursorArea;
};

HeadlessDesktop& Desktop();

// Runs the action inside the next pump pass, as a message would. Any thread may post.
void PostToWindow(std::function<void()> action);

// As a message that is sent, not posted.
void MaximiseWindowNow(bool maximised);

// What the user does. Each takes effect in the next pump pass.
void CloseWindow();
void SetWindowFocus(bool focused);
void SetWindowMaximised(bool maximised);
void TypeText(std::u16string_view text);  // '\r' is Enter, '\b' Backspace, 0x1B Esc
void TypeKey(varur::EditingKey key);
void TurnWheel(int notches);

}  // namespace test
