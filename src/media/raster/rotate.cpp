// Turned and scaled images. Each pixel of the bounding box is mapped back into the source.
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "media/base/numeric.h"
#include "media/raster/draw.h"
#include "media/raster/painter.h"

namespace varur::raster {
namespace {

// Beyond these an image is a speck, or one of its pixels covers any screen many times over.
constexpr float kMinScale = 1.0f / (1 << 14);
constexpr float kMaxScale = 1 << 24;

// The box is scanned a little wide of the corners, which are rounded differently from the samples.
constexpr int kMarginBefore = 2;
constexpr int kMarginAfter = 4;

// NaN fails both comparisons.
bool UsableScale(float scale) { return std::abs(scale) >= kMinScale && std::abs(scale) <= kMaxScale; }

// The limit is far outside any image, and leaves room for the sums that follow.
Fixed Truncate(float value) {
  constexpr float kLimit = 0x1p60f;
  return static_cast<Fixed>(std::clamp(value, -kLimit, kLimit));
}

struct Turn {
  Fixed sine;
  Fixed cosine;
};

Turn TurnBy(float angle) {
  const auto [sine, cosine] = SinCosFloat(angle);
  return {Truncate(sine * kOne), Truncate(cosine * kOne)};
}

struct Corner {
  Fixed x;
  Fixed y;
};

// Where the source's top-left, top-right, bottom-left and bottom-right corners land, in position units.
std::array<Corner, 4> TurnedCorners(Size size, const Rotation& rotation) {
  const Turn turn = TurnBy(rotation.angle);
  const auto sine = static_cast<float>(turn.sine);
  const auto cosine = static_cast<float>(turn.cosine);
  const float halfWidth = static_cast<float>(size.width) * rotation.scaleX * 0.5f;
  const float halfHeight = static_cast<float>(size.height) * rotation.scaleY * 0.5f;
  const auto corner = [&](float x, float y) {
    return Corner{rotation.center.x * kOne + Truncate(cosine * x - sine * y),
                  rotation.center.y * kOne + Truncate(cosine * y + sine * x)};
  };
  return {corner(-halfWidth, -halfHeight), corner(halfWidth, -halfHeight), corner(-halfWidth, halfHeight),
          corner(halfWidth, halfHeight)};
}

// Mirroring exchanges each corner with its neighbour across or below.
std::array<Point, 4> Mirrored(const std::array<Corner, 4>& corners, const Rotation& rotation) {
  const auto narrow = [](std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, -kMaxReach - 1, kMaxReach + 1));
  };
  const std::size_t exchange = (rotation.mirrorX ? 1 : 0) | (rotation.mirrorY ? 2 : 0);
  std::array<Point, 4> points;
  for (std::size_t i = 0; i < points.size(); ++i) {
    points[i ^ exchange] = {narrow(ToPixel(corners[i].x)), narrow(ToPixel(corners[i].y))};
  }
  return points;
}

// The corners are taken toward zero here. Left of and above the image that only moves the box's edge further out of
// the draw area; right of and below it, the box reaches a column or row further.
//
// The middle source pixel of an odd width or height is drawn on the centre, so that the image reaches half a source
// pixel further on one side than the corners say. Large enough, that half goes beyond the margins, and the box grows
// by it on every side.
Rect BoxToScan(const Painter& painter, const std::array<Corner, 4>& corners, Size size, const Rotation& rotation) {
  const auto [left, right] = std::ranges::minmax(corners, {}, &Corner::x);
  const auto [top, bottom] = std::ranges::minmax(corners, {}, &Corner::y);
  const auto pixel = [](Fixed position) { return position / kOne; };
  const auto half = [](int side, float scale) { return side % 2 == 0 ? 0.0 : std::abs(double{scale}) / 2; };
  const auto off =
      static_cast<std::int64_t>(std::ceil(half(size.width, rotation.scaleX) + half(size.height, rotation.scaleY)));
  return painter.Clip(pixel(left.x) - kMarginBefore - off, pixel(top.y) - kMarginBefore - off,
                      pixel(right.x) + kMarginAfter + off, pixel(bottom.y) + kMarginAfter + off);
}

// Positions divided by a scale, exactly: a scale is a whole number over a power of two, so each quotient is a whole
// number of position units and a part of that whole number.
class Unscaled {
 public:
  explicit Unscaled(float scale) {
    int exponent = 0;
    auto mantissa = static_cast<std::int64_t>(std::ldexp(std::frexp(std::abs(scale), &exponent), kMantissaBits));
    exponent -= kMantissaBits;
    const int zeros = std::countr_zero(static_cast<std::uint64_t>(mantissa));
    mantissa >>= zeros;
    exponent += zeros;
    parts_ = exponent >= 0 ? mantissa << exponent : mantissa;
    multiplier_ = std::int64_t{scale < 0 ? -1 : 1} << std::max(-exponent, 0);
  }

  std::int64_t Parts() const { return parts_; }

  // Below the smallest usable scale, the product would not fit.
  ExactPlace Of(Fixed position) const { return PlaceArithmetic(parts_).Of(position * multiplier_); }

 private:
  static constexpr int kMantissaBits = std::numeric_limits<float>::digits;

  std::int64_t parts_ = 1;
  std::int64_t multiplier_ = 1;
};

// One source axis of the way back from the target: its place is (across x + down y) / scale from the centre, in
// position units, and a source pixel is a whole number of them. Each place is exact, so a step that falls a little
// short of the true one cannot pile up over a long row and move a source pixel's edge, or reach past the far corner.
class AxisBack {
 public:
  // Starts on the row of target pixel (dx, dy) from the centre.
  AxisBack(Fixed across, Fixed down, float scale, int size, std::int64_t dx, std::int64_t dy)
      : unscaled_(scale),
        units_(unscaled_.Parts()),
        across_(unscaled_.Of(across)),
        down_(unscaled_.Of(down)),
        course_(unscaled_.Parts() * kOne, InPixels(across_)),
        place_(units_.Plus(units_.Times(dx, across_), units_.Times(dy, down_))) {
    place_.whole += size / 2 * kOne;
  }

  AxisBack(const AxisBack&) = delete;
  AxisBack& operator=(const AxisBack&) = delete;

  // The place of the row's first pixel, and the steps along it.
  ExactAxis Row() const { return {&course_, InPixels(place_)}; }

  void Down() { place_ = units_.Plus(place_, down_); }

 private:
  ExactPlace InPixels(ExactPlace units) const {
    return {units.whole >> kFractionBits, (units.whole & (kOne - 1)) * unscaled_.Parts() + units.part};
  }

  Unscaled unscaled_;
  PlaceArithmetic units_;
  ExactPlace across_;
  ExactPlace down_;
  ExactCourse course_;
  ExactPlace place_;
};

void Scan(const TexturePainter& painter, const Rect& box, Size size, const Rotation& rotation) {
  const Turn back = TurnBy(-rotation.angle);
  const std::int64_t dx = std::int64_t{box.left} - rotation.center.x;
  const std::int64_t dy = std::int64_t{box.top} - rotation.center.y;
  AxisBack u(back.cosine, -back.sine, rotation.scaleX, size.width, dx, dy);
  AxisBack v(back.sine, back.cosine, rotation.scaleY, size.height, dx, dy);
  const auto reading = painter.ReadsItsTarget() ? TexturePainter::Reading::kAsItGoes : TexturePainter::Reading::kAhead;
  for (int y = box.top; y < box.bottom; ++y) {
    painter.DrawMapped({y, box.left, box.right}, ExactPath{u.Row(), v.Row()}, reading);
    u.Down();
    v.Down();
  }
}

}  // namespace

void BlitRotate(MemImg& target, const MemImgDrawState& state, const Source& source, const Rotation& rotation) {
  if (!std::isfinite(rotation.angle) || !UsableScale(rotation.scaleX) || !UsableScale(rotation.scaleY)) return;
  const auto corners = TurnedCorners(source.image.Extent(), rotation);
  if (rotation.mirrorX || rotation.mirrorY) return QuadTransform(target, state, source, Mirrored(corners, rotation));

  // Unlike the other walkers, this one makes no exception for palette images.
  if (state.blendMode == BlendMode::kSubtract && state.blendParam <= 0) return;
  const auto painter = TexturePainter::Make(target, state, source);
  if (!painter) return;
  const Rect box = BoxToScan(*painter, corners, source.image.Extent(), rotation);
  if (!box.Empty()) Scan(*painter, box, source.image.Extent(), rotation);
}

}  // namespace varur::raster
