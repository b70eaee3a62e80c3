// The seam to the dialog that the debug window is: a read-only text and a button. There is at most one.
#pragma once

#include <string_view>

#include "media/base/geometry.h"

namespace kest::log_dialog {

// The main window owns it and keeps the focus. `onSave` is called from inside the message pump.
void Open(varur::Point corner, void (*onSave)());
void Close();
// The user can close it too.
bool IsOpen();

// Scrolled to the last line.
void ShowText(std::string_view text);

}  // namespace kest::log_dialog
