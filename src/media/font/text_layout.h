// Sets a text in a font: where each glyph goes, and how much room all of them take.
#pragma once

#include <algorithm>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "media/font/draw_text.h"
#include "media/font/font_record.h"

namespace varur {

// Distances in screen pixels, whichever way the text runs.
struct LineVector {
  double along = 0;
  double across = 0;  // from line to line
};

// The glyphs that a walk places, counted in its order from 0: from `first` up to `end`, which is not among them.
struct GlyphRun {
  std::size_t first = 0;
  std::size_t end = std::numeric_limits<std::size_t>::max();

  bool Holds(std::size_t placed) const { return placed >= first && placed < end; }
};

class TextLayout {
 public:
  // Brings the text's glyphs into the font's cache. Only one layout may exist at a time.
  TextLayout(FontHandle& font, std::u16string_view text);

  FontHandle& Font() const { return font_; }

  // The same text, of which a walk places only the glyphs of `run`; it is measured whole all the same.
  TextLayout Only(GlyphRun run) const {
    TextLayout part = *this;
    part.run_ = run;
    return part;
  }

  // Calls `place(const Glyph&, LineVector pen)` for each glyph that has something to draw. Returns the length of the
  // longest line and the extent of the block of lines.
  LineVector Walk(LineVector rates, auto place) const {
    LineVector pen;
    double longest = 0;
    std::size_t placed = 0;
    for (std::size_t i = 0; i < characters_.size(); ++i) {
      const char32_t code = characters_[i].code;
      const Glyph* glyph = nullptr;
      if (code == U'\n') {
        pen = {0, pen.across + font_.lineSpacing.value_or(font_.LineHeight()) * rates.across};
      } else {
        glyph = font_.FindGlyph(characters_[i]);
        if (glyph && glyph->size != Size{} && !IsSpace(code) && run_.Holds(placed++)) place(*glyph, pen);
        pen.along += (static_cast<double>(glyph ? glyph->advance : 0) + font_.spacing) * rates.along;
      }
      // A picture that stands in for a character is not kerned with the next one.
      const bool kerned = !(glyph && glyph->IsImage());
      if (kerned && i + 1 < characters_.size()) {
        pen.along += font_.Kerning(code, characters_[i + 1].code) * rates.along;
      }
      longest = std::max(longest, pen.along);
    }
    return {longest, pen.across + font_.LineHeight() * rates.across};
  }

  LineVector Measure(LineVector rates = {1, 1}) const {
    return Walk(rates, [](const Glyph&, LineVector) {});
  }

 private:
  FontHandle& font_;
  std::span<const Character> characters_;
  GlyphRun run_;
};

// Where and how one call puts its text.
struct TextPlacement {
  bool IsVertical() const { return direction == TextDirection::kVertical; }
  TextScale Scale() const { return scale.value_or(TextScale{}); }
  LineVector Rates() const {
    return IsVertical() ? LineVector{Scale().y, Scale().x} : LineVector{Scale().x, Scale().y};
  }

  // Where the first line starts: half of the font's leading before the position.
  PointF Origin(const FontMetrics& metrics) const;

  PointF at;
  bool wholePixels = true;
  std::optional<TextScale> scale;
  std::optional<TextRotation> rotation;
  TextDirection direction = TextDirection::kHorizontal;
};

// The colours to draw in, with the bright colour already applied.
struct TextColors {
  Rgba text;
  Rgba edge;
};

}  // namespace varur
