// The seam to the rest of the machine, as far as the shell alone needs it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/support/errors.h"

namespace kest::host {

struct FileVersion {
  int major = 0;
  int minor = 0;
};

// Zeros without a version resource.
FileVersion ExecutableVersion();
// In English, such as "Japanese". Empty when the system does not say.
std::string SystemLanguageName();
int DesktopColorBits();
std::uint64_t AvailablePhysicalMemory();

// For this process only.
void AddPrivateFont(const std::u16string& path);
void RemovePrivateFont(const std::u16string& path);

// True for OK or Yes.
bool ShowSystemMessageBox(std::string_view text, std::string_view title, BoxButtons buttons);

// Whether the player has maximised the main window is known once this hook is installed.
void InstallWindowProcHook();
bool IsWindowMaximised();

}  // namespace kest::host
