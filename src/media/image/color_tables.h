// Byte arithmetic that the filters and movie decoders do for every pixel.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "media/image/color.h"

namespace varur {

constexpr std::uint8_t ClampToByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

using ByteTable = std::array<std::array<std::uint8_t, 256>, 256>;

// [colour][alpha] is colour x alpha / 255.
extern const ByteTable kMultiplyTable;

// [colour][alpha] is colour x 255 / alpha, at most 255, and 0 where alpha is 0.
extern const ByteTable kDivideTable;

// The BT.601 conversion for video whose luma runs from 16 to 235, in fixed point.
struct LimitedYuvFactors {
  static constexpr int kFractionBits = 14;
  static constexpr int kY = 19070;          // 1.164
  static constexpr int kVToRed = 26148;     // 1.596
  static constexpr int kUToGreen = -6406;   // -0.391
  static constexpr int kVToGreen = -13320;  // -0.813
  static constexpr int kUToBlue = 33062;    // 2.018
};

constexpr ColorU8 ColorFromLimitedYuv(int y, int u, int v) {
  using Factors = LimitedYuvFactors;
  const auto level = [y](int chroma) {
    return ClampToByte(((y - 16) * Factors::kY + chroma) >> Factors::kFractionBits);
  };
  return {.blue = level((u - 128) * Factors::kUToBlue),
          .green = level((u - 128) * Factors::kUToGreen + (v - 128) * Factors::kVToGreen),
          .red = level((v - 128) * Factors::kVToRed),
          .alpha = 255};
}

}  // namespace varur
