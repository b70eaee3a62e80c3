// The pictures that are drawn to fill a rectangle of any size: shapes, gradients and frames.
#pragma once

#include <string_view>

#include "media/base/geometry.h"
#include "runtime/presentation/screen/divided_graphic.h"

namespace kest {

struct Figure {
  enum class Kind { kNone = -1, kRectangle, kLine, kEllipse, kTriangle, kGradientX, kGradientY };

  // Takes a keyword such as "<CIRCLE>FRAME" or "<GRADX-999-000>". False, after a report, when it is none.
  bool ReadKeyword(std::string_view keyword);

  // Shapes are white, for the brightness to colour them. `corners` is in drawn pixels and may be reversed.
  void Draw(const varur::Rect& corners) const;

  Kind kind = Kind::kNone;
  int param = -1;  // Where a triangle points, or the six digits of a gradient.
  bool filled = true;
};

inline constexpr CellCounts kFrameCells{3, 3};

struct FrameStyle {
  varur::Size partSize;
  bool tiled = false;    // Otherwise the edges and the middle are stretched.
  double tileAngle = 0;  // Of the middle's tiles, in radians.
};

// `area` is in game pixels.
void DrawFramePicture(const DividedGraphic& parts, const varur::Rect& area, const FrameStyle& style);

}  // namespace kest
