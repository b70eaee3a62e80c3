// The font of last resort: the ASCII characters as image glyphs of 8 x 16 pixels, and no others.
#pragma once

#include <optional>

#include "media/font/typeface.h"

namespace varur {

int CreateBuiltInFont();
// Its face and metrics; the glyphs are image glyphs, which CreateBuiltInFont adds.
std::optional<OpenedTypeface> OpenBuiltInTypeface();

// The glyphs' graphs are made with the first such font, and serve the later ones too.
bool HasBuiltInGlyphs();
void DeleteBuiltInGlyphs();

}  // namespace varur
