// The graph through which a device's Level pass looks up its gamma curve.
#pragma once

#include "media/graphics/filters/parameters.h"

namespace varur::filter {

// 256 x 1 without alpha: texel i holds the curve's value for level i in each channel. Made on first use and filled
// again only when the gamma changes or a lost device has taken the pixels; -1 if it cannot be made.
int AcquireLevelCurveGraph(const LevelRanges& ranges);

// Once graphics have ended, and the graph with them: the next acquisition makes it again.
void StopLevelCurveListening();

}  // namespace varur::filter
