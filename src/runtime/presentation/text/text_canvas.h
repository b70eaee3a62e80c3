// Carries the pen's coordinates to the screen, by a text's origin, scale and angle, and draws there.
#pragma once

#include <string_view>

#include "media/font/draw_text.h"
#include "runtime/presentation/text/text_object.h"

namespace kest {

// A place in the text, and how far its line is moved to the right to be aligned. Both are unscaled.
struct TextSpot {
  varur::Point pen;
  double lineShift = 0;
};

struct TextShadow {
  int offset = 0;  // In drawn pixels; none when 0 or less.
  varur::ColorCode color = 0;
};

class TextCanvas {
 public:
  TextCanvas(varur::PointF origin, const TextTransform& transform);

  bool Turned() const { return transform_.angle != 0; }

  // False for what lies well outside the screen. Turned text always passes.
  bool MayShow(const TextSpot& spot, varur::Size size) const;

  // False when the library refuses.
  bool DrawCharacters(const TextSpot& spot, std::string_view text, const varur::TextStyle& style,
                      const TextShadow& shadow) const;

  void DrawStretchedImage(const varur::Rect& area, double lineShift, int graph) const;
  void DrawTurnedImage(const TextSpot& spot, double imageScale, int graph) const;

 private:
  struct Position {
    double x;
    double y;
  };

  Position Place(const TextSpot& spot) const;
  varur::Point PlaceOnWholePixels(const TextSpot& spot) const;
  bool DrawCharactersAt(Position at, std::string_view text, const varur::TextStyle& style) const;

  Position origin_;
  TextTransform transform_;
  double sin_;
  double cos_;
};

}  // namespace kest
