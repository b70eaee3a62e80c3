// Draws the glyphs that are graphs: the cells of a texture cache, and the image glyphs of any font.
#pragma once

#include "media/font/text_layout.h"

namespace varur {

// The bright colour and the blend graph are set aside meanwhile.
void DrawGraphGlyphs(const TextLayout& layout, const TextPlacement& placement, const TextColors& colors);

}  // namespace varur
