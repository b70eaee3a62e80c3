// The looks that the main window can be given.
#pragma once

#include <cstdint>

namespace varur {

// The style bits of Windows, named here so that the table is portable.
struct WindowStyle {
  static constexpr std::uint32_t kPopup = 0x80000000;
  static constexpr std::uint32_t kMaximised = 0x01000000;
  static constexpr std::uint32_t kCaption = 0x00C00000;
  static constexpr std::uint32_t kSystemMenu = 0x00080000;
  static constexpr std::uint32_t kSizingFrame = 0x00040000;
  static constexpr std::uint32_t kMinimiseBox = 0x00020000;
  static constexpr std::uint32_t kMaximiseBox = 0x00010000;

  static constexpr std::uint32_t kExtendedTopmost = 0x008;
  static constexpr std::uint32_t kExtendedToolWindow = 0x080;
  static constexpr std::uint32_t kExtendedEdge = 0x100;

  std::uint32_t bits = 0;
  std::uint32_t extendedBits = 0;

  constexpr bool Has(std::uint32_t bit) const { return (bits & bit) == bit; }
};

inline constexpr int kWindowStyleCount = 12;
inline constexpr WindowStyle kFullScreenStyle{WindowStyle::kPopup, WindowStyle::kExtendedTopmost};

WindowStyle WindowedStyle(int index, bool resizable);

}  // namespace varur
