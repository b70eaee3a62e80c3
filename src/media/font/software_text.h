// Draws the cells of a memory cache on the software renderer's target, or writes them for a device to draw.
#pragma once

#include "media/font/text_layout.h"

namespace varur {

// Opaque, unscaled text is written straight into the target. Any other is written into a work image, which is then
// drawn as a graph would be.
void DrawTextSoftware(const TextLayout& layout, const TextPlacement& placement, const TextColors& colors);

// For a device, the text is laid out upright and unscaled, from the pen's start on the first line; the font's leading
// is not taken off. This is the box of all its glyphs that are in cells.
Rect MemoryTextInkBox(const TextLayout& layout);

// Writes `area` of that into the corner of `image`, which has alpha: what no glyph covers is clear.
void WriteMemoryTextBlock(const TextLayout& layout, const TextColors& colors, const Rect& area, MemImg& image);

}  // namespace varur
