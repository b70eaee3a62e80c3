// Small pictures as rows of characters.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "media/graphics/draw_target.h"
#include "support/drawing/drawing.h"

namespace varur {

using Art = std::vector<std::string>;

inline ColorCode White() { return MakeScreenColorCode(255, 255, 255); }
inline ColorCode Blue() { return MakeScreenColorCode(0, 0, 255); }

// Takes the picture off the draw target, which is left black. White is "#", blue "o", black "." and all else "?".
inline Art TakeArt(const Rect& area) {
  const std::map<std::uint32_t, char> marks{{0, '.'}, {0xFFFFFF, '#'}, {0x0000FF, 'o'}};
  const test::Picture picture = test::ReadDrawTarget();
  ClearDrawTarget();
  Art art(area.Height());
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      art[y - area.top] += marks.contains(picture.At(x, y)) ? marks.at(picture.At(x, y)) : '?';
    }
  }
  return art;
}

}  // namespace varur
