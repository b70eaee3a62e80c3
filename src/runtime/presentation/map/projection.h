// From game pixels to drawn pixels: the draw scale and the map's zoom about its centre.
#pragma once

#include "media/graphics/coordinates.h"
#include "runtime/world/map.h"

namespace kest {

class MapProjection {
 public:
  MapProjection() = default;
  explicit MapProjection(const MapZoom& zoom);

  int Scale() const { return scale_; }
  int Percent() const { return percent_; }
  Point Center() const { return center_; }
  bool IsIdentity() const { return scale_ == 1 && percent_ == 100; }

  varur::Rect Scaled(const varur::Rect& rect) const;

  // In game pixels, rounded toward zero.
  Point Zoomed(Point point) const;
  int Zoomed(int length) const;

  // Both take a rectangle that is already scaled.
  varur::RectF ZoomedExactly(const varur::Rect& rect) const;
  varur::Rect ZoomedToPixels(const varur::Rect& rect) const;

 private:
  double ZoomedEdge(int edge, int center) const;

  int scale_ = 1;
  int percent_ = 100;
  Point center_;
};

}  // namespace kest
