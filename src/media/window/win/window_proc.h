// The window procedure of the main window.
#pragma once

#include <windows.h>

namespace varur {

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT id, WPARAM wParam, LPARAM lParam);

}  // namespace varur
