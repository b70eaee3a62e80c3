// The font that kDefaultFont stands for. Its settings may be given before the library starts; afterwards each change
// makes the font anew. When the system can make no font at all, a built-in one with the ASCII characters takes over.
#pragma once

#include <string_view>

#include "media/font/font.h"

namespace varur {

// The handle, good until the next change; -1 while the library is not started.
int GetCurrentDefaultFont();

// An empty face keeps the font that there is.
void SetDefaultFontName(std::string_view face, CharSet charSet = kLibraryCharSet);
void SetDefaultFontNameW(std::u16string_view face, CharSet charSet = kLibraryCharSet);

// -1 and FontType::kDefault go back to the defaults of FontStyle.
void SetDefaultFontSize(int size);
void SetDefaultFontThickness(int thickness);
void SetDefaultFontType(FontType type);
void SetDefaultFontSpacing(int spacing);

// An edge size above 1 gives the type an edge.
void SetDefaultFontSettings(std::u16string_view face, const FontStyle& style);

}  // namespace varur
