// The round shape that is stamped around every pixel of a glyph to grow its edge.
#pragma once

#include "media/font/coverage.h"

namespace varur {

class EdgeStamp {
 public:
  // Which neighbours an edge of size 1 reaches.
  enum class Neighbours { kFour, kEight };

  EdgeStamp(int edgeSize, Neighbours neighbours);

  int EdgeSize() const { return shape_.size.width / 2; }
  Size Grown(Size size) const { return {size.width + 2 * EdgeSize(), size.height + 2 * EdgeSize()}; }

  // Makes `edge` the grown glyph. Each covered pixel turns those under its stamp into `raise(old value, its level)`.
  void Grow(const Coverage& glyph, BytePlane& edge, auto raise) const {
    edge.Reset(Grown(glyph.size));
    for (int y = 0; y < glyph.size.height; ++y) {
      for (int x = 0; x < glyph.size.width; ++x) {
        if (const int level = glyph.Row(y)[x]) Press(edge, {x, y}, level, raise);
      }
    }
  }

 private:
  void Press(BytePlane& edge, Point corner, int level, auto raise) const {
    const int side = shape_.size.width;
    for (int v = 0; v < side; ++v) {
      const std::uint8_t* const shape = shape_.Row(v);
      std::uint8_t* const row = edge.Row(corner.y + v) + corner.x;
      for (int u = 0; u < side; ++u) {
        if (shape[u] != 0) row[u] = static_cast<std::uint8_t>(raise(int{row[u]}, level));
      }
    }
  }

  BytePlane shape_;
};

}  // namespace varur
