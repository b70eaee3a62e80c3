// Draws and measures text, under the current draw settings. Main thread only.
//
// Narrow text is in the font's code (see GetFontCharCodeFormat). Text ends at a zero character, and a line feed starts
// a new line. The position is the top-left corner of the first line. Draws return 0, also when there was nothing to
// draw, and -1 for an invalid font.
#pragma once

#include <span>
#include <string_view>

#include "media/font/font.h"
#include "media/graphics/coordinates.h"
#include "media/image/color.h"
#include "media/text/format.h"

namespace varur {

// Vertical text is the same text turned a quarter clockwise: it runs downward, and its lines go to the left.
enum class TextDirection { kHorizontal, kVertical };

struct TextStyle {
  ColorCode color = 0;
  int font = kDefaultFont;
  ColorCode edgeColor = 0;  // for a font with an edge
  TextDirection direction = TextDirection::kHorizontal;
};

struct TextScale {
  double x = 1;
  double y = 1;
};

// `center`, in unscaled pixels from the text's top-left corner, lands on the position. Radians, clockwise.
struct TextRotation {
  PointF center;
  double angle = 0;
};

int DrawTextWithFont(Point at, std::string_view text, const TextStyle& style);
int DrawTextWithFontW(Point at, std::u16string_view text, const TextStyle& style);

int DrawScaledTextWithFontF(PointF at, TextScale scale, std::string_view text, const TextStyle& style);
int DrawScaledTextWithFontWF(PointF at, TextScale scale, std::u16string_view text, const TextStyle& style);
int DrawScaledTextWithFontW(Point at, TextScale scale, std::u16string_view text, const TextStyle& style);

int DrawRotatedTextWithFont(Point at, TextScale scale, TextRotation rotation, std::string_view text,
                            const TextStyle& style);
int DrawRotatedTextWithFontW(Point at, TextScale scale, TextRotation rotation, std::u16string_view text,
                             const TextStyle& style);

inline int DrawTextDefaultFont(Point at, std::string_view text, ColorCode color, ColorCode edgeColor = 0) {
  return DrawTextWithFont(at, text, {.color = color, .edgeColor = edgeColor});
}

// In the default font, and no more than 2,047 bytes of it.
int DrawTextFormattedList(Point at, ColorCode color, std::string_view format,
                          std::span<const FormatArgument> arguments);

template <typename... Arguments>
int DrawTextFormatted(Point at, ColorCode color, std::string_view format, const Arguments&... arguments) {
  return DrawTextFormattedList(at, color, format,
                               std::array<FormatArgument, sizeof...(Arguments)>{FormatArgument(arguments)...});
}

// The length in pixels of the longest line, whichever way it runs; -1 for an invalid font.
//
// `length` counts code units of the text, and a negative one takes all of it. In the wide forms a length of 0 takes
// the text up to its first zero unit, and no more than `maxLength` units of that unless it is negative.
int MeasureTextWidthWithFont(std::string_view text, int length, int font,
                             TextDirection direction = TextDirection::kHorizontal);
int MeasureTextWidthWithFontW(std::u16string_view text, int length, int maxLength, int font,
                              TextDirection direction = TextDirection::kHorizontal);
// The width of the text drawn at this horizontal scale; vertical text is measured along its lines, unscaled. -1 for a
// font whose glyphs are kept in memory, at any scale.
int MeasureScaledTextWidthW(double scale, std::u16string_view text, int length, int maxLength, int font,
                            TextDirection direction = TextDirection::kHorizontal);

inline int MeasureTextWidthWithFont(std::string_view text, int font) {
  return MeasureTextWidthWithFont(text, -1, font);
}
inline int MeasureTextWidthWithFontW(std::u16string_view text, int font) {
  return MeasureTextWidthWithFontW(text, 0, -1, font);
}
inline int MeasureScaledTextWidthW(double scale, std::u16string_view text, int font) {
  return MeasureScaledTextWidthW(scale, text, 0, -1, font);
}

inline int MeasureTextWidthDefaultFont(std::string_view text, int length = -1,
                                       TextDirection direction = TextDirection::kHorizontal) {
  return MeasureTextWidthWithFont(text, length, kDefaultFont, direction);
}

}  // namespace varur
