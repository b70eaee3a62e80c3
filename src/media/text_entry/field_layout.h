// How the text of fields and of the IME is set inside the clip rectangle: character by character, in the default font.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "media/font/draw_text.h"
#include "media/text_entry/key_input_colors.h"

namespace varur {

struct TextCell {
  std::size_t begin = 0;  // in units
  std::size_t end = 0;
  Rect box;
};

struct PlacedText {
  // The corner of the first cell that does not lie before `position`.
  Point PlaceOf(std::size_t position) const;

  std::vector<TextCell> cells;  // a line feed's has no width
  Point end;                    // where one more character would go
};

class FieldLayout {
 public:
  explicit FieldLayout(std::optional<TextScale> scale);

  const Rect& Area() const { return area_; }
  int FontHeight() const { return fontHeight_; }
  int FontWidth() const { return fontWidth_; }
  int LineHeight() const { return fontHeight_ + fontHeight_ / 10 * 3; }
  int Width(std::u16string_view text) const;

  // Sets the text from the unit `first` on. A line feed, and a character that would pass the right edge, go on at the
  // left edge.
  PlacedText Set(Point at, std::u16string_view text, std::size_t first = 0) const;

  void Write(Point at, std::u16string_view text, KeyInputColor color, KeyInputColor edge) const;
  void DrawCursor(Point at, KeyInputColor color) const;

 private:
  std::optional<TextScale> scale_;
  Rect area_;
  int fontHeight_;
  int fontWidth_;
};

// Draws nothing in a colour that is not set.
void FillWith(const Rect& rect, KeyInputColor color);

}  // namespace varur
