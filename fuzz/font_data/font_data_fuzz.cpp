// Opens a font-data image and renders its glyphs into cells of both kinds.
#include <algorithm>

#include "media/font/glyph_cache.h"
#include "media/font/typeface.h"
#include "support/native/base/pages.h"

using namespace varur;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  test::largestPageAllocation = 40 << 20;
  // An edge of 0 to 6, taken from the length so that the input stays wholly font data.
  const int edgeSize = static_cast<int>(size % 7);
  const auto opened = OpenFontData(std::as_bytes(std::span(data, size)), edgeSize);
  if (!opened) return 0;

  const CellDesign design{16, opened->face.style.type, edgeSize, 2};
  // Besides plain letters, a blank, a character beyond U+FFFF and the closing 0 go through both
  // caches.
  constexpr Character kText[] = {{U'A'}, {U'B'}, {U'C'}, {U' '}, {U'𠮷'}, {0}};
  GlyphCache(*opened->source, design, MemoryCells::Make(design)).RenderGlyphsIntoCache(kText);
  GlyphCache(*opened->source, design, TextureCells::Make(design, {{16, 32}, 2})).RenderGlyphsIntoCache(kText);
  return 0;
}
