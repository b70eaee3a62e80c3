#include "media/image/color_tables.h"

namespace varur {
namespace {

ByteTable Tabulate(int (*entry)(int color, int alpha)) {
  ByteTable table;
  for (int color = 0; color < 256; ++color)
    for (int alpha = 0; alpha < 256; ++alpha) table[color][alpha] = ClampToByte(entry(color, alpha));
  return table;
}

constexpr std::array<std::int32_t, 256> Ramp(int factor, int zeroAt) {
  std::array<std::int32_t, 256> table{};
  for (int sample = 0; sample < 256; ++sample) table[sample] = factor * (sample - zeroAt);
  return table;
}

}  // namespace

const ByteTable kMultiplyTable = Tabulate([](int color, int alpha) { return color * alpha / 255; });
const ByteTable kDivideTable = Tabulate([](int color, int alpha) { return alpha == 0 ? 0 : color * 255 / alpha; });

constinit const YuvCoefficientTables kYuvCoefficientTables = {
    .y = Ramp(19070, 16),           // 1.164
    .vToRed = Ramp(26148, 128),     // 1.596
    .uToGreen = Ramp(-6406, 128),   // -0.391
    .vToGreen = Ramp(-13320, 128),  // -0.813
    .uToBlue = Ramp(33062, 128),    // 2.018
};

}  // namespace varur
