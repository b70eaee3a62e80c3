// Draws the glyphs that are graphs: the cells of a texture cache, and the image glyphs of any font. On a device the
// cells of a memory cache go through the text sheet.
#pragma once

#include "media/font/text_layout.h"

namespace varur {

// The bright colour and the blend graph are set aside meanwhile. False when the text sheet was needed and could not be
// made; the rest of the text is drawn all the same.
[[nodiscard]] bool DrawGraphGlyphs(const TextLayout& layout, const TextPlacement& placement, const TextColors& colors);

}  // namespace varur
