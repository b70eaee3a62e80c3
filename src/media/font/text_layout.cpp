/*
 * Decodes UTF-16 text into characters, has the font cache their glyphs before a walk looks them
 * up, and works out where the first line starts.
 */
#include "media/font/text_layout.h"

#include <cmath>

#include "media/text/unicode.h"

namespace varur {
namespace {

constexpr bool IsVariationSelector(char32_t code) { return code >= 0xE0100 && code <= 0xE01EF; }

// The result is valid until the next call.
std::span<const Character> Decode(std::u16string_view text) {
  // Layouts hold only a view of this buffer, so making a second one overwrites the characters of
  // the first.
  static std::vector<Character> characters;
  characters.clear();
  for (std::size_t i = 0; i < text.size() && text[i] != 0; ++i) {
    char32_t code = text[i];
    if (unicode::IsHighSurrogate(code)) {
      if (++i == text.size()) break;
      code = unicode::JoinSurrogates(code, text[i]);
    }
    // At the start of the text, or after a character that already has a selector, a selector
    // stands as a character of its own.
    if (IsVariationSelector(code) && !characters.empty() && characters.back().selector == 0) {
      characters.back().selector = code;
    } else {
      characters.emplace_back().code = code;
    }
  }
  return characters;
}

}  // namespace

TextLayout::TextLayout(FontHandle& font, std::u16string_view text) : font_(font), characters_(Decode(text)) {
  font.CacheStringGlyphs(characters_);
}

PointF TextPlacement::Origin(const FontMetrics& metrics) const {
  // An adjustment of 5 halves to 2; at a scale of 0.75 that is 1.5, cut to 1 for whole pixels.
  const double exact = (metrics.heightAdjustment >> 1) * Scale().y;
  const auto shift = static_cast<float>(wholePixels ? std::trunc(exact) : exact);
  return IsVertical() ? PointF{at.x - shift, at.y} : PointF{at.x, at.y - shift};
}

}  // namespace varur
