// Where one call of a filter or blend reads and writes.
#pragma once

#include "media/base/geometry.h"

namespace varur::filter {

// Already clipped: the rectangle has an area inside the source, and its result fits into the destination.
struct GraphFilterInfo {
  int source = -1;
  Rect rect;
  int destination = -1;
  Point to;
};

}  // namespace varur::filter
