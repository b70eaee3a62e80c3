// The font of last resort: the ASCII characters as image glyphs of 8 x 16 pixels, and no others.
#pragma once

namespace varur {

int CreateBuiltInFont();

// The glyphs' graphs are made with the first such font, and serve the later ones too.
bool HasBuiltInGlyphs();
void DeleteBuiltInGlyphs();

}  // namespace varur
