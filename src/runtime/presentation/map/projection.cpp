/*
 * Moves points, lengths and rectangles away from or toward the zoom's centre, which itself stays
 * in place. The constructor copies and limits the zoom, so a later change to the map needs a new
 * projection. Points and lengths stay in game pixels, while ZoomedEdge serves rectangles that
 * Scaled has already enlarged.
 */
#include "runtime/presentation/map/projection.h"

#include <algorithm>
#include <cstdint>

#include "runtime/support/game_profile.h"

namespace kest {
namespace {

// Far off any screen, with room left for sums and the draw scale.
constexpr int kFarthest = 1 << 27;

template <typename Number>
int Narrow(Number value) {
  // Clamped before the cast, because casting a double that does not fit an int is undefined.
  return static_cast<int>(std::clamp<Number>(value, -kFarthest, kFarthest));
}

int ClampPixel(int pixel) { return std::clamp(pixel, -Game_Map::kFarthestPixel, Game_Map::kFarthestPixel); }

}  // namespace

MapProjection::MapProjection(const MapZoom& zoom)
    : scale_(DrawScale()),
      percent_(std::clamp(zoom.percent, 0, MapZoom::kLargestPercent)),
      center_{ClampPixel(zoom.center.x), ClampPixel(zoom.center.y)} {}

varur::Rect MapProjection::Scaled(const varur::Rect& rect) const {
  return {rect.left * scale_, rect.top * scale_, rect.right * scale_, rect.bottom * scale_};
}

Point MapProjection::Zoomed(Point point) const {
  // With the centre at 100 and 150 percent, 120 becomes 120 + 20 * 50 / 100 = 130.
  const auto zoomed = [&](std::int64_t at, int center) { return Narrow(at + (at - center) * (percent_ - 100) / 100); };
  return {zoomed(point.x, center_.x), zoomed(point.y, center_.y)};
}

int MapProjection::Zoomed(int length) const { return Narrow(std::int64_t{length} * percent_ / 100); }

double MapProjection::ZoomedEdge(int edge, int center) const {
  // The centre is scaled to match the edge: at scale 2, in the same example, 240 becomes 260.
  return edge + (static_cast<double>(edge) - center * scale_) * (percent_ - 100) / 100;
}

varur::RectF MapProjection::ZoomedExactly(const varur::Rect& rect) const {
  const auto edge = [&](int at, int center) { return static_cast<float>(ZoomedEdge(at, center)); };
  return {edge(rect.left, center_.x), edge(rect.top, center_.y), edge(rect.right, center_.x),
          edge(rect.bottom, center_.y)};
}

varur::Rect MapProjection::ZoomedToPixels(const varur::Rect& rect) const {
  const auto edge = [&](int at, int center) { return Narrow(ZoomedEdge(at, center)); };
  return {edge(rect.left, center_.x), edge(rect.top, center_.y), edge(rect.right, center_.x),
          edge(rect.bottom, center_.y)};
}

}  // namespace kest
