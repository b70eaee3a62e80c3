// Where coordinates must lie for this device to light the pixels that are meant. Its pixel centres are whole numbers.
#pragma once

#include "media/graphics/batching_backend.h"

namespace varur::d3d9 {

DeviceConventions DefaultConventions();

// Drivers disagree on which pixel a line starts with. This draws circles on the screen, with the conventions that the
// back end is using, until one comes out right.
void CalibratePixelOffset(Backend& backend, DeviceConventions& conventions);

// An unscaled graph lands on whole pixels; the middle of an odd side lands on a pixel's centre.
RotationAnchor SnapToPixelCenters(PointF center, Size size, bool scaled);

}  // namespace varur::d3d9
