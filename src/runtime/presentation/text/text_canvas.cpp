/*
 * Turns places in a text into screen positions and hands letters and images to the drawing library
 * there. Place keeps fractions and applies the angle, while PlaceOnWholePixels truncates and
 * leaves the angle out, so MayShow and DrawStretchedImage, which rely on the latter, cannot place
 * turned text.
 */
#include "runtime/presentation/text/text_canvas.h"

#include <algorithm>
#include <cmath>

#include "media/base/numeric.h"
#include "media/graphics/draw_graph.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

int ToPixel(double coordinate) {
  return varur::TruncateToInt(std::clamp<double>(coordinate, -varur::kMaxCoordinate, varur::kMaxCoordinate));
}

bool Overlaps(int start, double extent, int screenExtent) {
  // With chips of 32, a draw scale of 1 and an extent of 100, a start of -163 still passes and
  // -164 does not.
  const double margin = 2 * ChipSize() + std::trunc(extent);
  return start < screenExtent / DrawScale() * DrawScale() && start > -DrawScale() * margin;
}

}  // namespace

TextCanvas::TextCanvas(varur::PointF origin, const TextTransform& transform)
    : origin_{origin.x, origin.y},
      transform_(transform),
      sin_(std::sin(transform.angle)),
      cos_(std::cos(transform.angle)) {}

bool TextCanvas::MayShow(const TextSpot& spot, varur::Size size) const {
  if (Turned()) return true;
  const varur::Point at = PlaceOnWholePixels(spot);
  return Overlaps(at.x, transform_.scaleX * size.width, ScreenWidth()) &&
         Overlaps(at.y, transform_.scaleY * size.height, ScreenHeight());
}

bool TextCanvas::DrawCharacters(const TextSpot& spot, std::string_view text, const varur::TextStyle& style,
                                const TextShadow& shadow) const {
  const Position at = Place(spot);
  // Drawn first, so that the letters lie over it. The offset is added after turning, so the shadow
  // falls to the lower right at any angle.
  const bool shadowDrawn =
      shadow.offset <= 0 || DrawCharactersAt({at.x + shadow.offset, at.y + shadow.offset}, text,
                                             {.color = shadow.color, .font = style.font, .edgeColor = shadow.color});
  // The letters come first in the condition, so they are drawn even when the shadow has failed.
  return DrawCharactersAt(at, text, style) && shadowDrawn;
}

void TextCanvas::DrawStretchedImage(const varur::Rect& area, double lineShift, int graph) const {
  // Both corners are rounded by themselves, so areas that share an edge meet on the same pixel.
  const varur::Point from = PlaceOnWholePixels({area.Origin(), lineShift});
  const varur::Point to = PlaceOnWholePixels({{area.right, area.bottom}, lineShift});
  varur::DrawGraphStretched({from.x, from.y, to.x, to.y}, graph, true);
}

void TextCanvas::DrawTurnedImage(const TextSpot& spot, double imageScale, int graph) const {
  const Position at = Place(spot);
  varur::DrawGraphRotatedAxisScaled({ToPixel(at.x), ToPixel(at.y)}, {}, transform_.scaleX * imageScale,
                                    transform_.scaleY * imageScale, transform_.angle, graph, true);
}

// A line is shifted by whole pixels, so that aligning it does not blur it.
TextCanvas::Position TextCanvas::Place(const TextSpot& spot) const {
  const double x = std::trunc(transform_.scaleX * spot.lineShift) + transform_.scaleX * spot.pen.x;
  const double y = transform_.scaleY * spot.pen.y;
  // As y runs downwards, a quarter turn at scale 1 takes the pen at (10, 0) to 10 pixels below the
  // origin.
  return {origin_.x + x * cos_ - y * sin_, origin_.y + x * sin_ + y * cos_};
}

varur::Point TextCanvas::PlaceOnWholePixels(const TextSpot& spot) const {
  // Each term is truncated alone: shift 3 and pen 3 at scale 1.5 give 4 + 4 = 8, not 9.
  const double x = std::trunc(transform_.scaleX * spot.lineShift) + std::trunc(transform_.scaleX * spot.pen.x);
  return {ToPixel(origin_.x + x), ToPixel(origin_.y + std::trunc(transform_.scaleY * spot.pen.y))};
}

bool TextCanvas::DrawCharactersAt(Position at, std::string_view text, const varur::TextStyle& style) const {
  const varur::TextScale scale{transform_.scaleX, transform_.scaleY};
  const varur::Point pixel{ToPixel(at.x), ToPixel(at.y)};
  if (Turned()) return varur::DrawRotatedTextWithFont(pixel, scale, {{}, transform_.angle}, text, style) != -1;
  if (scale.x == 1 && scale.y == 1) return varur::DrawTextWithFont(pixel, text, style) != -1;
  return varur::DrawScaledTextWithFontF({static_cast<float>(at.x), static_cast<float>(at.y)}, scale, text, style) != -1;
}

}  // namespace kest
