/*
 * Runs one modeless dialog that shows a text and a save button. The window procedure answers its
 * messages, and Close leaves it to the WM_DESTROY case to clear the shared handle. ShowText swaps
 * the whole text and keeps the sideways scroll.
 */
#include "runtime/shell/debug/log_dialog.h"

#include <windows.h>

#include "media/base/win/wide.h"
#include "media/window/win/hwnd.h"
#include "runtime/shell/win/resources.h"
#include "runtime/support/text_encoding.h"

namespace kest::log_dialog {
namespace {

// The edit control tells its position in pixels but scrolls by characters.
constexpr int kCharacterWidth = 6;
constexpr int kAllLines = 65535;

HWND dialog = nullptr;
void (*saveLog)() = nullptr;

INT_PTR CALLBACK DebugWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_CLOSE: Close(); return TRUE;
    case WM_DESTROY:  // Also comes with the end of the main window.
      dialog = nullptr;
      varur::SetDialogWindow(nullptr);
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) != IDC_SAVE_LOG) return FALSE;
      saveLog();
      SetFocus(window);
      SetFocus(varur::MainHwnd());
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

void Open(varur::Point corner, void (*onSave)()) {
  Close();
  saveLog = onSave;
  dialog =
      CreateDialogW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_DEBUG_LOG), varur::MainHwnd(), DebugWindowProc);
  if (!dialog) return;
  varur::SetDialogWindow(dialog);
  SetWindowPos(dialog, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(dialog, SW_SHOWNOACTIVATE);
  SetFocus(varur::MainHwnd());
}

void Close() {
  // DestroyWindow sends WM_DESTROY before it returns, so `dialog` is null again when Open goes on
  // to create the next one.
  if (dialog) DestroyWindow(dialog);
}

bool IsOpen() { return dialog != nullptr; }

void ShowText(std::string_view text) {
  const HWND edit = GetDlgItem(dialog, IDC_LOG_TEXT);
  const int scrolled = GetScrollPos(edit, SB_HORZ);
  SendMessageW(edit, WM_SETREDRAW, FALSE, 0);
  SetWindowTextW(edit, varur::AsWide(Utf8ToWide(text)));
  // New text starts at the top left. A former position of 60 pixels gives 60 / 6 = 10 characters
  // to the right, and the excess lines stop at the end of the text.
  SendMessageW(edit, EM_LINESCROLL, scrolled / kCharacterWidth, kAllLines);
  SendMessageW(edit, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(edit, nullptr, TRUE);
}

}  // namespace kest::log_dialog
