/*
 * Connects the shell's requests to its machine with the shared ShellMachine and the headless
 * desktop. Questions are answered from fields that a test can set, and actions such as opening a
 * document are only noted there.
 */
#include "runtime/shell/host.h"

#include "support/native/shell/machine.h"
#include "support/native/window/headless_desktop.h"

test::ShellMachine& test::Machine() {
  static ShellMachine machine;
  return machine;
}

namespace kest::host {

using test::Machine;

FileVersion ExecutableVersion() { return {3, 457}; }
std::string SystemLanguageName() { return Machine().language; }
int DesktopColorBits() { return Machine().colorBits; }
std::uint64_t AvailablePhysicalMemory() { return Machine().freeMemory; }

void AddPrivateFont(const std::u16string& path) { Machine().privateFonts.push_back(path); }
// Erases every equal entry, so one removal undoes repeated additions of the same path.
void RemovePrivateFont(const std::u16string& path) { std::erase(Machine().privateFonts, path); }

// Returns at once, as no one has to dismiss the box.
bool ShowSystemMessageBox(std::string_view text, std::string_view title, BoxButtons) {
  Machine().messageBoxes.push_back(std::string(title) + "\n" + std::string(text));
  return true;
}

void InstallWindowProcHook() {}
bool IsWindowMaximised() { return test::Desktop().maximised; }
// Bypasses the window's message queue, so IsWindowMaximised gives the new state right after this
// call.
void SetWindowMaximised(bool maximised) { test::MaximiseWindowNow(maximised); }
varur::Rect MainWindowRect() { return test::Desktop().outer; }
varur::Size FullScreenClientSize() { return Machine().fullScreenClient; }

bool IsPrintScreenDown() { return false; }

void OpenDocument(std::string_view path) { Machine().openedDocuments.emplace_back(path); }

}  // namespace kest::host
