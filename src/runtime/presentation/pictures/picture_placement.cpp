/*
 * Turns the move, the effects and the map's scroll into the rectangle, corners, pivot and text
 * origin of one frame. The Placer first builds a pose for each end of the move, then places the
 * picture as a text, by its four corners or as a box. Each way interpolates between the ends,
 * takes off the scroll, adds the laps of a looping map and applies the zoom about a point and the
 * shift. The resulting rectangle and laps are left in the picture, where later commands and
 * property reads find them.
 */
#include "runtime/presentation/pictures/picture_placement.h"

#include <algorithm>
#include <cmath>

#include "runtime/support/game_profile.h"

namespace kest {
namespace {

constexpr double kPi = 3.1415926535;
constexpr int kFullTurn = 3600;
constexpr int kHalfTurn = kFullTurn / 2;

// Leaves room for the draw scale and for sums of edges.
constexpr double kFarthest = varur::kMaxCoordinate / 4.0;

// Clamped first, because converting a double beyond the range of int is undefined.
Point ToPixel(PointD p) {
  return ToInt({std::clamp(p.x, -kFarthest, kFarthest), std::clamp(p.y, -kFarthest, kFarthest)});
}

varur::Rect ToRect(PointD topLeft, PointD bottomRight) {
  const Point from = ToPixel(topLeft);
  const Point to = ToPixel(bottomRight);
  return {from.x, from.y, to.x, to.y};
}

// Rounds toward the target, as the interpolation of integers does.
PointD InterpolateWhole(PointD target, PointD start, Countdown time) {
  // Only the way still to go is cut: a third of the way from 0 to 10, -6.67 is left, which becomes
  // -6 and gives 4, not 3.
  return target + Trunc(Interpolate(PointD{}, start - target, time));
}

// Twice at most, a lap of the map toward the screen. All in game pixels, so that the test holds at any draw scale.
double LoopOffset(double position, double lap, int viewLength, bool lowEdgeWraps = false) {
  // Zero unless the map is narrower than the view: a lap of 320 in a view of 640 allows positions
  // down to -160.
  const double low = -std::max(0.0, std::trunc((viewLength - lap) / 2));
  double offset = 0;
  for (int round = 0; round < 2; ++round) {
    const double moved = position + offset;
    // The second round can undo the first. With a lap of 960 and a view of 640, -400 goes to 560
    // and stays there, but -100 goes to 860, which is out of view, and comes back to -100.
    if (moved < low || (lowEdgeWraps && moved == low)) {
      offset += lap;
    } else if (moved > viewLength) {
      offset -= lap;
    }
  }
  return offset;
}

// One end of the move, with the effects that act on both.
struct Pose {
  // The position is that of the anchor, and the zoom is in percent. A size of 200 at 50 % with
  // anchor 0.5 and position 300 gives an extent of 100 and a left edge of 250. A negative zoom
  // makes the extent negative and so swaps the edges.
  PointD Extent() const { return size * zoom / 100; }
  PointD TopLeft() const { return position - Extent() * anchor; }
  PointD Center() const { return TopLeft() + Extent() / 2; }

  PointD position;
  PointD size;
  PointD zoom;
  PointD anchor;
};

class Placer {
 public:
  Placer(const PictureContext& context, Picture& picture);

  PicturePlacement Place();

 private:
  void PlaceBox();
  void PlaceText();
  void PlaceCorners();

  std::array<PointD, 2> Edges() const;
  PointD RotationPoint() const;
  PointD Wrap(PointD reference);
  PointD Displaced(PointD point) const;

  // Declared before the scroll, whose initializer reads it.
  const Game_Map& map_;
  Picture& picture_;
  const Countdown time_;
  const PointD scroll_;
  const PointD shift_;
  PointD pivotShift_;
  Pose target_;
  Pose start_;
  PicturePlacement result_;
};

Placer::Placer(const PictureContext& context, Picture& picture)
    : map_(context.map),
      picture_(picture),
      time_(picture.motion.time),
      scroll_(picture.mapRelative ? ScrollInPixels(map_) : PointD{}),
      shift_(picture.effects.Shift()) {
  const PictureMotion& motion = picture.motion;
  const PictureEffects& effects = picture.effects;
  result_.zoom.target = effects.Zoomed(motion.zoom.target);
  result_.zoom.start = effects.Zoomed(motion.zoom.start);
  result_.pointPercent = effects.ZoomPointPercent();

  const std::int64_t angle = std::int64_t{motion.angle.At(time_)} + effects.ExtraAngle();
  result_.radians = AngleInRadians(angle);
  // Also set while the two ends differ, so that the reference point does not change when a turning
  // picture passes a full turn. A resting angle of 3600 counts as unrotated.
  result_.rotated = motion.angle.target != motion.angle.start || angle % kFullTurn != 0;
  // The offset grows and turns with the picture: (10, 0) at 200 % and a quarter turn becomes (0,
  // 20).
  pivotShift_ = Trunc(Turned(ToDouble(effects.PivotOffset()) * result_.zoom.At(time_), result_.radians) / 100);

  const Tween<PointD> size = picture.isFigure ? Tween(ToDouble(picture.divisions)) : picture.size;
  const PointD anchor = AnchorFraction(picture.anchor);
  target_ = {Trunc(motion.position.target) + pivotShift_, size.target, result_.zoom.target, anchor};
  start_ = {Trunc(motion.position.start) + pivotShift_, size.start, result_.zoom.start, anchor};
}

PicturePlacement Placer::Place() {
  if (picture_.IsText()) {
    PlaceText();
  } else if (picture_.fourCorner) {
    PlaceCorners();
  } else {
    PlaceBox();
  }
  return result_;
}

// The top-left and the bottom-right corner, before the scroll. The far edges of images and figures are taken down to
// whole pixels, those of a text toward zero.
std::array<PointD, 2> Placer::Edges() const {
  // Unlike in Pose::TopLeft, the way from the anchor is cut to whole pixels: a width of 25 centred
  // on 100 begins at 88.
  const auto topLeftOf = [](const Pose& pose) { return pose.position - Trunc(pose.Extent() * pose.anchor); };
  const PointD from = InterpolateWhole(topLeftOf(target_), topLeftOf(start_), time_);
  // The size is the target's from the first frame on; only the zoom changes by degrees.
  const PointD far = from + target_.size * result_.zoom.At(time_) / 100;
  PointD to = picture_.IsText() ? Trunc(far) : Floor(far);
  if (!picture_.isFigure) return {from, to};

  // The anchored edge of a growing bar must not waver with the rounding.
  const PointD anchored = InterpolateWhole(target_.position, start_.position, time_);
  if (target_.anchor.x == 1) to.x = anchored.x;
  if (target_.anchor.y == 1 && picture_.anchor != Anchor::kBottomLeft) to.y = anchored.y;
  if (picture_.figure.kind != Figure::Kind::kNone) return {from, to};
  // A negative zoom leaves the edges swapped. A figure of kind kNone gets them in order, the other
  // kinds keep them as they are.
  return {{{std::min(from.x, to.x), std::min(from.y, to.y)}, {std::max(from.x, to.x), std::max(from.y, to.y)}}};
}

// The centre; but for two anchors the top-right corner, which newer games move back when drawing.
PointD Placer::RotationPoint() const {
  const auto pointOf = [&](const Pose& pose) {
    if (picture_.anchor != Anchor::kTopCenter && picture_.anchor != Anchor::kBottomCenter) return pose.Center();
    return PointD{pose.Center().x + target_.Extent().x / 2, pose.TopLeft().y};
  };
  return Floor(Interpolate(pointOf(target_), pointOf(start_), time_));
}

void Placer::PlaceBox() {
  const auto [from, to] = Edges();
  const PointD reference = result_.rotated && picture_.IsImage() ? RotationPoint() : from;
  // One offset for both edges and the pivot, so that a lap cannot tear them apart.
  const PointD offset = Wrap(reference - scroll_) - scroll_;
  result_.rect = ToRect(Displaced(from + offset), Displaced(to + offset));
  result_.pivot = ToPixel(Displaced(reference + offset));
}

// Text turns about its origin, so the origin goes round the centre.
void Placer::PlaceText() {
  const int scale = DrawScale();
  const PointD center = Interpolate(target_.Center(), start_.Center(), time_);
  const PointD half = Interpolate(target_.Extent(), start_.Extent(), time_) / 2;
  // Where the top-left corner lands after the turn: with centre (200, 100), half size (50, 10) and
  // a quarter turn, (210, 50).
  PointD origin = (center - Turned(half, result_.radians)) * scale;
  // The scroll counts quarter pixels and is cut only after scaling, which is finer than
  // ScrollInPixels: at scale 2 a scroll of 6 takes off 3 drawn pixels, not 2.
  if (picture_.mapRelative) origin = origin - Trunc(ToDouble(map_.scroll) * scale / 4);
  const PointD laps = Wrap(origin / scale);

  const PointD about = ToDouble(picture_.effects.ZoomPoint()) * scale;
  // The same steps as in Displaced, but in drawn pixels and without cutting.
  result_.textOrigin = about + (origin + laps * scale - about) * result_.pointPercent / 100 + shift_ * scale;
  const auto [from, to] = Edges();
  result_.rect = ToRect(Displaced(from + laps - scroll_), Displaced(to + laps - scroll_));
}

void Placer::PlaceCorners() {
  std::array<PointD, 4> corners;
  const auto mean = [&] { return Trunc((corners[0] + corners[1] + corners[2] + corners[3]) / 4); };
  std::ranges::transform(picture_.motion.corners, corners.begin(), [&](const Tween<PointD>& corner) {
    return InterpolateWhole(Trunc(corner.target), Trunc(corner.start), time_) + pivotShift_;
  });

  const PointD center = mean();
  for (PointD& corner : corners) {
    // Turn and zoom both go about the centre from before either, each cut to whole pixels. The
    // scroll comes off before Displaced, whose zoom point and shift are in screen coordinates.
    const PointD turned = Trunc(center + Turned(corner - center, result_.radians));
    corner = Displaced(Trunc(center + (turned - center) * result_.zoom.At(time_) / 100) - scroll_);
  }
  // The mean is taken again from the displaced corners, so here the laps depend on the effects
  // too; a box finds its laps before them.
  const PointD laps = Wrap(mean());
  std::ranges::transform(corners, result_.corners.begin(), [&](PointD corner) { return ToPixel(corner + laps); });

  const auto [left, right] = std::ranges::minmax(result_.corners, {}, &Point::x);
  const auto [top, bottom] = std::ranges::minmax(result_.corners, {}, &Point::y);
  result_.rect = {left.x, top.y, right.x, bottom.y};
}

// The laps that bring a picture on a looping map into view. `reference` is in game pixels.
PointD Placer::Wrap(PointD reference) {
  // Leaves the loop offset as it was; ShowPicture clears it when it starts a move.
  if (!picture_.mapRelative) return {};
  const PointD lap = ToDouble(Point{map_.GetWidth(), map_.GetHeight()}) * ChipSize();
  const PointD laps{map_.LoopsX() ? LoopOffset(reference.x, lap.x, ViewSize().width) : 0,
                    map_.LoopsY() ? LoopOffset(reference.y, lap.y, ViewSize().height, picture_.fourCorner) : 0};
  picture_.loopOffset = ToInt(laps);
  return laps;
}

// After the zoom about a point, the shift and the shake.
PointD Placer::Displaced(PointD point) const {
  if (result_.pointPercent == 100) return point + shift_;
  const PointD fromZoomPoint = point - ToDouble(picture_.effects.ZoomPoint());
  // Only the added distance is cut: 110 seen from a zoom point of 100 at 133 % gains 3.3, so it
  // moves to 113.
  return point + Trunc(fromZoomPoint * (result_.pointPercent - 100.0) / 100) + shift_;
}

}  // namespace

std::optional<PicturePlacement> PlacePicture(const PictureContext& context, Picture& picture) {
  if (picture.erased || picture.blank) return std::nullopt;
  // An erase restarts the countdown, and an unfinished move would play again from its start over
  // the frames of the fade.
  if (picture.erasing) picture.motion.SettleGeometry();
  const PicturePlacement placement = Placer(context, picture).Place();
  // A plain picture that is later shown by corners sets out from this rectangle.
  picture.screenRect = placement.rect;
  return placement;
}

double AngleInRadians(std::int64_t tenths) { return static_cast<double>(tenths) * kPi / kHalfTurn; }

PointD Turned(PointD p, double radians) {
  if (radians == 0) return p;
  const double sin = std::sin(radians);
  const double cos = std::cos(radians);
  return {cos * p.x - sin * p.y, sin * p.x + cos * p.y};
}

PointD AnchorFraction(Anchor anchor) {
  switch (anchor) {
    // Top left, like a value outside the enum, ends at (0, 0) below.
    case Anchor::kTopLeft: break;
    case Anchor::kCenter: return {0.5, 0.5};
    case Anchor::kBottomLeft: return {0, 1};
    case Anchor::kTopRight: return {1, 0};
    case Anchor::kBottomRight: return {1, 1};
    case Anchor::kTopCenter: return {0.5, 0};
    case Anchor::kBottomCenter: return {0.5, 1};
  }
  return {};
}

}  // namespace kest
