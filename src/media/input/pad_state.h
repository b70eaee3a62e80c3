// The state of a game pad, in the one form that every kind of pad is brought to.
#pragma once

#include <array>
#include <cstdint>

namespace varur {

inline constexpr int kPadAxisLimit = 1000;
inline constexpr int kHatCentred = -1;

struct PadRawState {
  // From -1000 to 1000, the dead zone already taken out; down is positive.
  int x = 0;
  int y = 0;
  int z = 0;
  int rx = 0;
  int ry = 0;
  int rz = 0;
  std::array<int, 2> sliders{};
  // Hundredths of a degree clockwise from up.
  std::array<int, 4> hats{kHatCentred, kHatCentred, kHatCentred, kHatCentred};
  std::array<bool, 32> buttons{};

  friend bool operator==(const PadRawState&, const PadRawState&) = default;
};

// An XInput controller as XInput reports it.
struct PadXInputState {
  enum Button {
    kUp,
    kDown,
    kLeft,
    kRight,
    kStart,
    kBack,
    kLeftThumb,
    kRightThumb,
    kLeftShoulder,
    kRightShoulder,
    kA = 12,
    kB,
    kX,
    kY,
  };

  std::array<bool, 16> buttons{};
  std::uint8_t leftTrigger = 0;
  std::uint8_t rightTrigger = 0;
  std::int16_t thumbLX = 0;
  std::int16_t thumbLY = 0;
  std::int16_t thumbRX = 0;
  std::int16_t thumbRY = 0;
};

// The bits of GetPadButtonBits. Button n, counted from 0, is kPadButton1 << n.
inline constexpr std::uint32_t kPadDown = 1;
inline constexpr std::uint32_t kPadLeft = 2;
inline constexpr std::uint32_t kPadRight = 4;
inline constexpr std::uint32_t kPadUp = 8;
inline constexpr std::uint32_t kPadButton1 = 0x10;

}  // namespace varur
