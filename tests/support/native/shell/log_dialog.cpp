/*
 * Keeps the log dialog as an optional record in ShellMachine, present while the dialog is open.
 */
#include "runtime/shell/debug/log_dialog.h"

#include "support/native/shell/machine.h"

namespace kest::log_dialog {

using test::Machine;

void Open(varur::Point corner, void (*onSave)()) { Machine().logDialog = {corner, onSave}; }
void Close() { Machine().logDialog.reset(); }
bool IsOpen() { return Machine().logDialog.has_value(); }
// Needs an open dialog, since the optional is dereferenced unchecked.
void ShowText(std::string_view text) { Machine().logDialog->text = text; }

}  // namespace kest::log_dialog
