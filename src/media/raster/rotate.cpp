// Turned and scaled images. Each pixel of the bounding box is mapped back into the source.
#include <algorithm>
#include <cmath>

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
  std::int64_t x;
  std::int64_t y;
};

// Where the source's top-left, top-right, bottom-left and bottom-right corners land.
std::array<Corner, 4> TurnedCorners(Size size, const Rotation& rotation) {
  const Turn turn = TurnBy(rotation.angle);
  const auto sine = static_cast<float>(turn.sine);
  const auto cosine = static_cast<float>(turn.cosine);
  const float halfWidth = static_cast<float>(size.width) * rotation.scaleX * 0.5f;
  const float halfHeight = static_cast<float>(size.height) * rotation.scaleY * 0.5f;
  const auto corner = [&](float x, float y) {
    return Corner{ToPixel(rotation.center.x * kOne + Truncate(cosine * x - sine * y)),
                  ToPixel(rotation.center.y * kOne + Truncate(cosine * y + sine * x))};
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
  for (std::size_t i = 0; i < points.size(); ++i) points[i ^ exchange] = {narrow(corners[i].x), narrow(corners[i].y)};
  return points;
}

Rect BoxToScan(const Painter& painter, const std::array<Corner, 4>& corners) {
  const auto [left, right] = std::ranges::minmax(corners, {}, &Corner::x);
  const auto [top, bottom] = std::ranges::minmax(corners, {}, &Corner::y);
  return painter.Clip(left.x - kMarginBefore, top.y - kMarginBefore, right.x + kMarginAfter, bottom.y + kMarginAfter);
}

void Scan(const TexturePainter& painter, const Rect& box, Size size, const Rotation& rotation) {
  const Turn back = TurnBy(-rotation.angle);
  const auto unturn = [&](std::int64_t dx, std::int64_t dy) {
    return TexturePoint{Truncate(static_cast<float>(dx * back.cosine - dy * back.sine) / rotation.scaleX),
                        Truncate(static_cast<float>(dy * back.cosine + dx * back.sine) / rotation.scaleY)};
  };
  const std::int64_t dx = std::int64_t{box.left} - rotation.center.x;
  const TexturePoint top = unturn(dx, std::int64_t{box.top} - rotation.center.y);
  const TexturePoint bottom = unturn(dx, std::int64_t{box.bottom} - rotation.center.y);
  const TexturePoint across = unturn(1, 0);
  // Taken over the whole height, so that the rounding of one step does not pile up.
  const TexturePoint down{(bottom.u - top.u) / box.Height(), (bottom.v - top.v) / box.Height()};

  TexturePoint start{top.u + size.width / 2 * kOne, top.v + size.height / 2 * kOne};
  for (int y = box.top; y < box.bottom; ++y) {
    painter.DrawMapped({y, box.left, box.right}, start, across);
    start = {start.u + down.u, start.v + down.v};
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
  const Rect box = BoxToScan(*painter, corners);
  if (!box.Empty()) Scan(*painter, box, source.image.Extent(), rotation);
}

}  // namespace varur::raster
