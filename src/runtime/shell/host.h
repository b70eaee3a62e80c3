// The seam to the rest of the machine, as far as the shell alone needs it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "media/base/geometry.h"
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
// As the buttons of its title bar would.
void SetWindowMaximised(bool maximised);
// With its frame, on the desktop.
varur::Rect MainWindowRect();
// The largest client area that a window with a title bar has on the primary monitor.
varur::Size FullScreenClientSize();

// Some keyboards report this key to the system only.
bool IsPrintScreenDown();

// In the program that the player uses for such files.
void OpenDocument(std::string_view path);

}  // namespace kest::host
