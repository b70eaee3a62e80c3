// Writes font-data images, which give a test exactly the glyphs it wants on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "media/font/glyph.h"

namespace test {

struct DataGlyph {
  char32_t code = 0;
  // One hexadecimal digit for each pixel, or "." for 0 and "#" for 15. In 8 bits a digit counts 17 times.
  std::vector<std::string> rows;
  varur::Point offset;
  int advance = 8;
  bool compressed = false;
};

struct FontData {
  int bitsPerPixel = 1;  // 1, 4 or 8
  std::vector<DataGlyph> glyphs;
  varur::FontMetrics metrics{.height = 8, .cellWidth = 8};
  std::vector<varur::KerningPair> kerning;
  int version = 1;
  bool italic = false;
};

std::vector<std::byte> EncodeFontData(const FontData& font);

inline int CreateDataFont(const FontData& font, int edgeSize = 0) {
  return varur::CreateFontFromDataImage(EncodeFontData(font), edgeSize);
}

}  // namespace test
