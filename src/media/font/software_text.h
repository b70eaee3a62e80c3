// Draws the cells of a memory cache on the software renderer's target.
#pragma once

#include "media/font/text_layout.h"

namespace varur {

// Opaque, unscaled text is written straight into the target. Any other is written into a work image, which is then
// drawn as a graph would be.
void DrawTextSoftware(const TextLayout& layout, const TextPlacement& placement, const TextColors& colors);

}  // namespace varur
