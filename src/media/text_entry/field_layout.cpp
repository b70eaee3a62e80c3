/*
 * Places text character by character inside the clip rectangle and draws it in the default font.
 * Set only computes cells and an end point; callers look up positions in them and pass the corners
 * on to Write or FillWith. A layout keeps the rectangle and scale it was built with, so a later
 * change of the clip rectangle does not reach it.
 */
#include "media/text_entry/field_layout.h"

#include <algorithm>

#include "media/graphics/draw_shape.h"
#include "media/graphics/draw_target.h"
#include "media/text/unicode.h"

namespace varur {
namespace {

constexpr int kCursorWidth = 2;
// Keeps the sums of lengths far from overflowing, whatever the scale.
constexpr double kMaxLength = 1 << 14;

// A product that is negative, zero or not a number gives 0; a large one stops at 16384, before the
// cast could overflow.
int Scaled(int length, double scale) {
  return length * scale > 0 ? static_cast<int>(std::min(length * scale, kMaxLength)) : 0;
}

}  // namespace

Point PlacedText::PlaceOf(std::size_t position) const {
  // The search relies on cells sorted by their begin. A position inside a surrogate pair leads to
  // the next cell.
  const auto cell = std::ranges::lower_bound(cells, position, {}, &TextCell::begin);
  return cell == cells.end() ? end : cell->box.Origin();
}

// The height is at least 1 because the candidate window divides by it; the width may be 0.
FieldLayout::FieldLayout(std::optional<TextScale> scale)
    : scale_(scale),
      area_(GetDrawClipRect()),
      fontHeight_(std::max(Scaled(GetFontHandleSize(kDefaultFont), scale ? scale->y : 1), 1)),
      fontWidth_(Scaled(GetFontHandleSize(kDefaultFont), scale ? scale->x : 1)) {}

int FieldLayout::Width(std::u16string_view text) const {
  return Scaled(MeasureTextWidthWithFontW(text, kDefaultFont), scale_ ? scale_->x : 1);
}

PlacedText FieldLayout::Set(Point at, std::u16string_view text, std::size_t first) const {
  PlacedText set;
  Point pen{std::clamp(at.x, area_.left, area_.right), std::clamp(at.y, area_.top, area_.bottom)};
  const auto breakLine = [&] { pen = {area_.left, std::min(pen.y + LineHeight(), kMaxCoordinate)}; };
  for (std::size_t begin = first; begin < text.size(); begin = set.cells.back().end) {
    // substr shortens a high surrogate at the very end to one unit, so a cell never reaches past
    // the text.
    const std::u16string_view character = text.substr(begin, unicode::IsHighSurrogate(text[begin]) ? 2 : 1);
    const int width = Width(character);
    // With a right edge of 100, a width of 10 at 95 breaks the line. A character wider than the
    // area stays at the left edge, without an empty line before it.
    if (pen.x + width > area_.right && pen.x > area_.left) breakLine();
    set.cells.push_back({begin, begin + character.size(), Rect::At(pen, {width, fontHeight_})});
    pen.x += width;
    if (character == u"\n") breakLine();
  }
  set.end = pen;
  return set;
}

// Unlike FillWith, this draws a colour that is not set as 0.
void FieldLayout::Write(Point at, std::u16string_view text, KeyInputColor color, KeyInputColor edge) const {
  const TextStyle style{.color = GetKeyInputColor(color).value_or(0), .edgeColor = GetKeyInputColor(edge).value_or(0)};
  if (scale_) {
    DrawScaledTextWithFontW(at, *scale_, text, style);
  } else {
    DrawTextWithFontW(at, text, style);
  }
}

void FieldLayout::DrawCursor(Point at, KeyInputColor color) const {
  FillWith(Rect::At(at, {kCursorWidth, fontHeight_}), color);
}

void FillWith(const Rect& rect, KeyInputColor color) {
  if (const std::optional<ColorCode> code = GetKeyInputColor(color)) FillRectangleShape(rect, *code);
}

}  // namespace varur
