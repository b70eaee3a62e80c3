/*
 * Turns the numbers that the system reports into a WindowsVersion and a display name. The platform
 * picks the rule set, and GetWindowsVersion keeps the result for later calls.
 */
#include "media/window/windows_version.h"

namespace varur {
namespace {

constexpr int kFirstBuildOfWindows11 = 22000;

WindowsEdition IdentifyNt(const SystemVersion& system) {
  using enum WindowsVersion;
  // Windows 10 and 11 both report major version 10, so the build decides: 19045 is 10, 22000 is
  // 11.
  if (system.major >= 10)
    return system.build >= kFirstBuildOfWindows11 ? WindowsEdition{k11, u"11"} : WindowsEdition{k10, u"10"};
  if (system.major >= 6) {
    switch (system.minor) {
      case 0: return {kVista, u"Vista"};
      case 1: return {k7, u"7"};
      case 2: return {k8, u"8"};
      default: return {k81, u"8.1"};
    }
  }
  // Both 5.1 and 5.2 count as XP.
  if (system.major == 5) return system.minor == 0 ? WindowsEdition{k2000, u"2000"} : WindowsEdition{kXp, u"XP"};
  return system.major == 4 ? WindowsEdition{kNt40, u"4.0"} : WindowsEdition{kNt351, u"NT 3.51"};
}

// These give their revision as a letter in place of a service pack.
WindowsEdition Identify9x(const SystemVersion& system) {
  using enum WindowsVersion;
  // The letter must be the second character: " B" matches, while "B" and an empty text don't.
  const auto isRevision = [&](const char16_t* letters) { return system.servicePack.find_first_of(letters) == 1; };
  switch (system.minor) {
    case 0: return {k95, isRevision(u"BC") ? u"95 OSR2" : u"95"};
    case 10: return {k98, isRevision(u"A") ? u"98 SE" : u"98"};
    default: return {kMe, u"Me"};
  }
}

}  // namespace

WindowsEdition IdentifyWindows(const SystemVersion& system) {
  switch (system.platform) {
    case SystemVersion::Platform::kNt: return IdentifyNt(system);
    case SystemVersion::Platform::k9x: return Identify9x(system);
    default: return {WindowsVersion::k31, u"3.1"};
  }
}

WindowsVersion GetWindowsVersion() {
  // Initialised once, on the first call, even when several threads arrive together.
  static const WindowsVersion version = IdentifyWindows(ReadSystemVersion()).version;
  return version;
}

}  // namespace varur
