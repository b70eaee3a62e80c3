// The two ways to come by glyphs: from a font that the system has, and from a font-data image.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "media/base/buffer.h"
#include "media/font/glyph.h"

namespace varur {

// Where a font's glyphs come from, which says how to make the font again.
enum class TypefaceOrigin { kSystem, kFontData, kBuiltIn };

struct OpenedTypeface {
  Typeface face;
  std::unique_ptr<GlyphSource> source;
  TypefaceOrigin origin = TypefaceOrigin::kSystem;
  Buffer dataImage;  // the font-data image that it was read from
};

// Puts the default in the place of every negative number. A type without an edge has an edge size of 0.
FontStyle WithDefaults(FontStyle style);

std::optional<OpenedTypeface> OpenSystemTypeface(std::u16string_view face, const FontStyle& style);

// The image is untrusted, and is copied.
std::optional<OpenedTypeface> OpenFontData(std::span<const std::byte> image, int edgeSize);

}  // namespace varur
