// Byte arithmetic that the filters and movie decoders do for every pixel.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace varur {

constexpr std::uint8_t ClampToByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

using ByteTable = std::array<std::array<std::uint8_t, 256>, 256>;

// [colour][alpha] is colour x alpha / 255.
extern const ByteTable kMultiplyTable;

// [colour][alpha] is colour x 255 / alpha, at most 255, and 0 where alpha is 0.
extern const ByteTable kDivideTable;

// The terms of the studio-range BT.601 conversion for each sample value, in fixed point.
struct YuvCoefficientTables {
  static constexpr int kFractionBits = 14;

  std::array<std::int32_t, 256> y;
  std::array<std::int32_t, 256> vToRed;
  std::array<std::int32_t, 256> uToGreen;
  std::array<std::int32_t, 256> vToGreen;
  std::array<std::int32_t, 256> uToBlue;
};
extern const YuvCoefficientTables kYuvCoefficientTables;

}  // namespace varur
