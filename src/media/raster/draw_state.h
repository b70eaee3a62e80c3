// The settings under which the software renderer draws. The caller owns them and passes them to every draw.
#pragma once

#include <array>
#include <cstdint>

#include "media/base/geometry.h"
#include "media/raster/blend_mode.h"

namespace varur {

struct MemImgDrawState {
  // Rebuilds `blendImageTable` for a wipe that has come as far as `position`, with a soft border `range` levels wide.
  // Both run from 0 to 255; at position 0 everything is drawn.
  void SetBlendImageParam(int position, int range);

  Rect area;  // nothing is written outside it, nor outside the target
  BlendMode blendMode = BlendMode::kNone;
  int blendParam = 255;                             // 0 to 255
  std::uint32_t bright = 0xFFFFFF;                  // 0xRRGGBB; white leaves the source as it is
  std::array<std::uint8_t, 256> blendImageTable{};  // from a blend image's pixel to the weight of the source there
};

}  // namespace varur
