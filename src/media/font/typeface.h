// The two ways to come by glyphs: from a font that the system has, and from a font-data image.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "media/font/glyph.h"

namespace varur {

struct OpenedTypeface {
  Typeface face;
  std::unique_ptr<GlyphSource> source;
};

// Puts the default in the place of every negative number. A type without an edge has an edge size of 0.
FontStyle WithDefaults(FontStyle style);

std::optional<OpenedTypeface> OpenSystemTypeface(std::u16string_view face, const FontStyle& style);

// The image is untrusted, and is copied.
std::optional<OpenedTypeface> OpenFontData(std::span<const std::byte> image, int edgeSize);

}  // namespace varur
