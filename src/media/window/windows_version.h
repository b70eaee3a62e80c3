// Which Windows the program runs on.
#pragma once

#include <string>

namespace varur {

// Later versions compare greater.
enum class WindowsVersion {
  k31 = 0,
  k95 = 1,
  k98 = 2,
  kMe = 3,
  kNt351 = 0x104,
  kNt40 = 0x105,
  k2000 = 0x106,
  kXp = 0x107,
  kVista = 0x108,
  k7 = 0x109,
  k8 = 0x10A,
  k81 = 0x10B,
  k10 = 0x10C,
  k11 = 0x10D,
};

WindowsVersion GetWindowsVersion();

// The version as the system reports it.
struct SystemVersion {
  enum class Platform { kWin32s, k9x, kNt };

  Platform platform = Platform::kNt;
  int major = 0;
  int minor = 0;
  int build = 0;
  std::u16string servicePack;
};

// A seam: win/ asks the kernel.
SystemVersion ReadSystemVersion();

struct WindowsEdition {
  WindowsVersion version;
  const char16_t* name;  // what follows "Windows"
};
WindowsEdition IdentifyWindows(const SystemVersion& system);

}  // namespace varur
