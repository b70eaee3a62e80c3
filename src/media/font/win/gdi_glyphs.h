// The two ways in which GDI draws one character of the font that is selected into a context.
#pragma once

#include <optional>

#include "media/base/buffer.h"
#include "media/font/glyph.h"
#include "media/font/win/gdi_objects.h"

namespace varur {

bool HasOutlines(HDC dc);

class OutlineRasterizer {
 public:
  std::optional<SourceGlyph> Rasterize(HDC dc, Character character, GlyphFormat format, int ascent);

 private:
  TrackedBuffer<std::uint8_t> pixels_;
};

// For fonts without outlines: writes the character into a bitmap of one byte per pixel.
class TextOutRasterizer {
 public:
  // Nothing, with a log line, on failure.
  static std::optional<TextOutRasterizer> CreateGlyphDib(HDC dc, Size size);

  void SelectInto(HDC dc) const;
  SourceGlyph Rasterize(HDC dc, Character character) const;

 private:
  GdiObject<HBITMAP> bitmap_;
  const std::uint8_t* pixels_ = nullptr;
  Size size_;
};

}  // namespace varur
