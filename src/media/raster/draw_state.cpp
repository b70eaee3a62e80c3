#include "media/raster/draw_state.h"

#include <algorithm>

namespace varur {

void MemImgDrawState::SetBlendImageParam(int position, int range) {
  const int border = std::clamp(range, 0, 255) + 1;
  // The ramp travels its own length and the whole weight range, so that it starts and ends out of sight.
  const int offset = std::clamp(position, 0, 255) * (65536 / border + 256) / 256;
  for (int level = 0; level < 256; ++level) {
    blendImageTable[level] = static_cast<std::uint8_t>(std::clamp(level * 256 / border + 256 - offset, 0, 255));
  }
}

}  // namespace varur
