// Works out where and how a picture is shown in this frame, from its move, its effects and the map's scroll.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "runtime/presentation/pictures/picture.h"

namespace kest {

// Older games turn an image with one zoom for both axes, and test for hits without the turn.
inline constexpr int kFirstVersionWithFullRotation = 230;

// In game pixels, unless noted.
struct PicturePlacement {
  varur::Rect rect;  // Unrotated, and reversed by a negative zoom. Of a four-corner picture, its bounds.
  Corners corners{};
  Point pivot;        // What a rotated image turns about.
  PointD textOrigin;  // In drawn pixels.

  bool rotated = false;
  double radians = 0;
  Tween<PointD> zoom;      // With the effects, but for the zoom about a point:
  int pointPercent = 100;  // that one.
};

// Nothing for a picture that is blank or erased. Leaves the rectangle and the loop offset in the picture.
std::optional<PicturePlacement> PlacePicture(const PictureContext& context, Picture& picture);

// Of an angle in tenths of a degree.
double AngleInRadians(std::int64_t tenths);

// Clockwise about (0, 0).
PointD Turned(PointD p, double radians);

// How far across and down a picture its anchor lies, from 0 to 1.
PointD AnchorFraction(Anchor anchor);

inline PointD ScrollInPixels(const Game_Map& map) { return Trunc(ToDouble(map.scroll) / 4); }

}  // namespace kest
