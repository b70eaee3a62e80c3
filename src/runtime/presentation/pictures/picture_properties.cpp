/*
 * Answers queries about a picture as it stands at this moment of its move. Most values are read
 * straight from the motion, while the mouse test places the picture first and then picks a test
 * for corners, a turned rectangle or an upright one. That placement also renews the picture's
 * rectangle and loop offset, and the screen position depends on the loop offset.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "runtime/presentation/pictures/picture.h"
#include "runtime/presentation/pictures/picture_placement.h"

namespace kest {
namespace {

// A full turn, less some slack for the rounded lengths.
constexpr double kSurroundingAngle = 6.233185307;

double WholeLength(PointD v) { return std::trunc(std::sqrt(v.x * v.x + v.y * v.y)); }

// Seen from a point inside, the edges of a polygon take up a full turn. A vertex belongs to it.
bool Surrounds(std::initializer_list<PointD> polygon, PointD point) {
  double angles = 0;
  // Starts from the last vertex, so that the closing edge is counted.
  PointD previous = *(polygon.end() - 1) - point;
  for (const PointD vertex : polygon) {
    const PointD next = vertex - point;
    const double lengths = WholeLength(previous) * WholeLength(next);
    // Lengths are cut to whole numbers, so a point less than one pixel from a vertex counts as on
    // it. This also keeps the division from a zero.
    if (lengths == 0) return true;
    // The cut lengths can push the quotient past 1, where acos has no value: (1, 1) and (2, 2)
    // give 4 / (1 * 2) = 2. From the middle of a square the four right angles add up to 6.283,
    // which passes the limit.
    angles += std::acos(std::clamp((previous.x * next.x + previous.y * next.y) / lengths, -1.0, 1.0));
    previous = next;
  }
  return angles > kSurroundingAngle;
}

// The corners may cross, so every triangle of three of them counts.
bool IsInsideCorners(const Corners& corners, PointD point) {
  // The index wraps, so the last triangle is made of corners 3, 0 and 1. The four rounds cover
  // each choice of three corners, whatever order they lie in.
  const auto corner = [&](int index) { return ToDouble(corners[index % corners.size()]); };
  return std::ranges::any_of(std::array{0, 1, 2, 3},
                             [&](int i) { return Surrounds({corner(i), corner(i + 1), corner(i + 2)}, point); });
}

bool IsInsideTurnedRect(const varur::Rect& r, double radians, PointD point) {
  const PointD center = ToDouble(Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  const auto corner = [&](int x, int y) { return center + Turned(ToDouble(Point{x, y}) - center, radians); };
  // The corners have to follow the outline; in rows, as a picture's own corners are kept, the
  // edges would cross.
  return Surrounds({corner(r.left, r.top), corner(r.right, r.top), corner(r.right, r.bottom), corner(r.left, r.bottom)},
                   point);
}

bool IsUnderMouse(const PictureContext& context, Picture& picture, Point mouse) {
  const auto placement = PlacePicture(context, picture);
  if (!placement) return false;
  const PictureMotion& motion = picture.motion;
  // Worked out anew with TurningAngle, as the placement's angle contains ExtraAngle instead.
  const double radians = AngleInRadians(std::int64_t{motion.angle.At(motion.time)} + picture.effects.TurningAngle());
  if (context.DataVersion() >= kFirstVersionWithFullRotation && !picture.isFigure) {
    // Comes before the test of the angle, because these corners have been turned already.
    if (picture.fourCorner) return IsInsideCorners(placement->corners, ToDouble(mouse));
    if (radians != 0) return IsInsideTurnedRect(placement->rect, radians, ToDouble(mouse));
  }
  // A negative zoom gives a reversed rectangle, which no point could be inside. Both edges count
  // as hits.
  const varur::Rect r = varur::Ordered(placement->rect);
  return r.left <= mouse.x && mouse.x <= r.right && r.top <= mouse.y && mouse.y <= r.bottom;
}

PointD Scroll(const PictureContext& context, const Picture& picture) {
  return picture.mapRelative ? ScrollInPixels(context.map) : PointD{};
}

Point ScreenPosition(const PictureContext& context, const Picture& picture) {
  const PictureMotion& motion = picture.motion;
  PointD position = motion.position.At(motion.time);
  if (picture.fourCorner) {
    PointD sum;
    for (const Tween<PointD>& corner : motion.corners) sum = sum + Trunc(corner.At(motion.time));
    position = Trunc(sum / 4);
  }
  // The laps are those of the latest placement. On a map 960 wide, position 1000 with scroll 20
  // and a loop offset of -960 reads as 20.
  return ToInt(position + ToDouble(picture.loopOffset) - Scroll(context, picture));
}

Point Extent(const Picture& picture) {
  // A figure reports its size at the zoom it is heading for, anything else its target size without
  // the zoom.
  return ToInt(picture.isFigure ? ToDouble(picture.divisions) * picture.motion.zoom.target / 100 : picture.size.target);
}

int CornerCoordinate(const PictureContext& context, const Picture& picture, PictureProperty property) {
  using enum PictureProperty;
  if (property < kFirstCorner || property > kLastCorner || !picture.fourCorner) return -1;
  // The properties alternate between x and y: index 5 is the y of corner 2.
  const int index = static_cast<int>(property) - static_cast<int>(kFirstCorner);
  const Point corner = ToInt(picture.motion.corners[index / 2].At(picture.motion.time) - Scroll(context, picture));
  return index % 2 == 0 ? corner.x : corner.y;
}

}  // namespace

int GetPictureProperty(const PictureContext& context, Picture& picture, PictureProperty property, Point mouse) {
  using enum PictureProperty;
  const PictureMotion& motion = picture.motion;
  const PointD zoom = motion.zoom.At(motion.time);
  switch (property) {
    case kX: return ScreenPosition(context, picture).x;
    case kY: return ScreenPosition(context, picture).y;
    case kWidth: return Extent(picture).x;
    case kHeight: return Extent(picture).y;
    case kPattern: return picture.pattern;
    case kOpacity: return motion.opacity.At(motion.time);
    case kAngle: return motion.angle.At(motion.time);
    // One number for two axes: the horizontal zoom, unless that is 100; 100 by 150 reads as 150.
    case kZoom: return ToInt(zoom.x == 100 ? zoom.y : zoom.x);
    case kUnderMouse: return IsUnderMouse(context, picture, mouse);
    // A picture being erased stays in use until its countdown has run out.
    case kInUse: return !picture.erased && (!picture.erasing || motion.time.Running());
    case kTextComplete: return picture.text ? picture.text->ShownCompletely() : -1;
    case kZoomX: return ToInt(zoom.x);
    case kZoomY: return ToInt(zoom.y);
    case kMoviePosition: return picture.movie.Position(picture.Graph());
    case kMovieLength: return PictureMovie::Length(picture.Graph());
    default: return CornerCoordinate(context, picture, property);
  }
}

}  // namespace kest
