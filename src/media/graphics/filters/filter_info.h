// Where one call of a filter or blend reads and writes.
#pragma once

#include "media/base/geometry.h"
#include "media/raster/blend_mode.h"

namespace varur::filter {

// Already clipped: the rectangle has an area inside the source, and its result fits into the destination.
struct GraphFilterInfo {
  int source = -1;
  Rect rect;
  int destination = -1;
  Point to;
  // How every pass's result meets what it is drawn onto. No call changes it: a filter replaces colour and alpha.
  BlendMode output = BlendMode::kReplace;
};

}  // namespace varur::filter
