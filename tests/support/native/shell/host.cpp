#include "runtime/shell/host.h"

#include "support/native/shell/machine.h"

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
void RemovePrivateFont(const std::u16string& path) { std::erase(Machine().privateFonts, path); }

bool ShowSystemMessageBox(std::string_view text, std::string_view title, BoxButtons) {
  Machine().messageBoxes.push_back(std::string(title) + "\n" + std::string(text));
  return true;
}

void InstallWindowProcHook() {}
bool IsWindowMaximised() { return false; }

}  // namespace kest::host
