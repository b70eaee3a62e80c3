/*
 * Runs a formula over all 65536 pairs of colour and alpha while statics are initialized, so
 * initializers in other source files must not rely on the tables.
 */
#include "media/image/color_tables.h"

namespace varur {
namespace {

ByteTable Tabulate(int (*entry)(int color, int alpha)) {
  ByteTable table;
  for (int color = 0; color < 256; ++color)
    for (int alpha = 0; alpha < 256; ++alpha) table[color][alpha] = ClampToByte(entry(color, alpha));
  return table;
}

}  // namespace

const ByteTable kMultiplyTable = Tabulate([](int color, int alpha) { return color * alpha / 255; });
const ByteTable kDivideTable = Tabulate([](int color, int alpha) { return alpha == 0 ? 0 : color * 255 / alpha; });

}  // namespace varur
