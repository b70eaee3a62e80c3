// Sky, sea, mist and light.
#include <algorithm>
#include <cmath>

#include "sample/art/art.h"
#include "sample/art/palette.h"

namespace sample::art {
namespace {

// Far beyond the 320 by 240 of kScreen, so the noise does not come round again there. Cells used
// with it must divide 4096, as 64, 16 and 8 do.
constexpr Size kNoRepeat{4096, 4096};
constexpr int kSunX = 104;

// 1 at the sun and 0 far from it.
double Sunlight(Point at, int horizon) {
  return std::exp(-std::hypot((at.x - kSunX) / 150.0, (at.y - horizon) / 60.0));
}

Color Sky(Point at, int horizon) {
  const double height = 1 - static_cast<double>(at.y) / horizon;
  const double light = 0.72 * (1 - height) + 0.32 * Sunlight(at, horizon);
  // Cells eight and four times as wide as high draw the clouds out sideways, and the last term
  // thins them away from a height of 0.35.
  const auto cloud = [&](int down) {
    const Point p{at.x, at.y + down};
    return 0.7 * Noise(p, {64, 8}, kNoRepeat, 2) + 0.3 * Noise(p, {16, 4}, kNoRepeat, 3) -
           0.3 * std::abs(height - 0.35);
  };
  // A cloud is dark against the sky, but its underside catches the sun.
  if (cloud(0) > 0.6) return Shade(kSky, light + (cloud(2) > 0.6 ? -0.12 : 0.2), at);
  if (std::hypot(at.x - kSunX, at.y - horizon + 3) < 5 + horizon / 8.0) return kCream;
  if (light < 0.36 && Hash(at.x, at.y, 4) < 0.005) return Mix(kSky[4], kCream, Hash(at.x, at.y));
  return Shade(kSky, light, at);
}

Color Sea(Point at, int horizon) {
  const int near = at.y - horizon;
  const double wave = Noise(at, {8, 1}, kNoRepeat, 6);
  // The path of light widens towards the viewer. As the noise stays below 1, it reaches about 18
  // pixels to either side of the sun at the horizon, and 88 a hundred rows further down.
  const double glitter = wave - std::abs(at.x - kSunX) / (26.0 + near);
  if (glitter > 0.3) return Shade(Ramp(kSky).subspan(6), glitter * 1.5 - near / 100.0, at);
  return Shade(kSea, 0.35 + 0.6 * Sunlight(at, horizon) - near / 170.0 + (wave > 0.8 ? 0.2 : 0), at);
}

// A ridge that rises from the lower edge of the area.
void Island(Canvas& canvas, const Rect& area, Color color) {
  canvas.Fill(area, [&](Point at) {
    const double arch = std::sin(3.14 * (at.x - area.left) / area.Width());
    // Taking the noise at y = 0 gives each column a single height. The top edge serves as the
    // seed, so ridges with different tops get different outlines.
    const double height = arch * (0.5 + 0.5 * Noise({at.x, 0}, {8, 1}, kNoRepeat, area.top));
    return area.bottom - at.y <= height * area.Height() ? color : kClear;
  });
}

}  // namespace

Canvas Sunset(Size size, int horizon) {
  Canvas view(size, [&](Point at) { return at.y < horizon ? Sky(at, horizon) : Sea(at, horizon); });
  Island(view, {150, horizon - 14, 250, horizon}, kSky[4]);
  Island(view, {205, horizon - 9, 290, horizon + 1}, kSky[3]);
  Island(view, {4, horizon - 11, 62, horizon + 1}, kSky[3]);
  return view;
}

Canvas Headland() {
  Canvas land(kScreen);
  // The ground is filled in after these two, and so covers whatever of them reaches below its
  // edge.
  land.Stamp({283, 112}, Fir(1));
  land.Stamp({236, 72}, Lighthouse(true));
  land.Fill({150, 160, kScreen.width, kScreen.height}, [](Point at) {
    const double brink = 171 + std::pow(std::max(246 - at.x, 0) / 9.0, 2) + 3 * Noise({at.x, 0}, {4, 1}, kNoRepeat);
    const double below = at.y - brink;
    if (below < 0) return kClear;
    if (below < 5 + 8 * Noise(at, {4, 8}, kNoRepeat)) return Shade(kGrass, 0.8 - below / 11, at);
    const double facet = Noise(at, {8, 16}, kNoRepeat, 1) - Noise(at + Point{2, 1}, {8, 16}, kNoRepeat, 1);
    return Shade(kStone, 0.34 - below / 170 - facet, at);
  });
  // Against the light, all but the lamp is dim.
  return {kScreen, [&](Point at) {
            const Color color = land.At(at);
            // The lamp is known by exact colour: only pixels equal to flame shades 1 to 3 keep
            // their light. Mix blends alpha as well, so the land's own is put back, which keeps
            // clear pixels clear.
            const bool shines = std::ranges::count(Ramp(kFlame).subspan(1, 3), color) > 0;
            return shines ? color : WithAlpha(Mix(color, kSky[0], 0.45), color >> 24);
          }};
}

Canvas Mist() {
  return {kScreen, [](Point at) {
            constexpr Color kVeils[] = {kClear, 0x12A8C8F8, 0x24A8C8F8, 0x36A8C8F8, 0x48A8C8F8};
            // A period of the whole screen lets copies of the mist join without a seam. A
            // thickness below about 0.41 gives clear, and one above about 0.86 the densest veil.
            const double thickness = 0.75 * Noise(at, {80, 30}, kScreen) + 0.25 * Noise(at, {20, 8}, kScreen, 1);
            return Shade(kVeils, 2.2 * thickness - 0.9, at);
          }};
}

Canvas Glow(Size size, Color color) {
  return {size, [&](Point at) {
            const double nearness = std::max(1 - OvalDistance(Rect::At({}, size), at), 0.0);
            return WithAlpha(color, static_cast<int>((color >> 24) * nearness * nearness));
          }};
}

// Two cones, to either side of the middle.
Canvas Beam() {
  constexpr Size kSize{300, 38};
  constexpr Point kMiddle{kSize.width / 2, kSize.height / 2};
  Canvas beam(kSize, [&](Point at) {
    const double along = std::abs(at.x + 0.5 - kMiddle.x) / kMiddle.x;
    // The half height of a cone grows from 4 pixels at the middle to 19 at the ends, which is half
    // the canvas. The clamp below keeps the inner three fifths at full strength and fades the
    // rest.
    const double off = std::abs(at.y + 0.5 - kMiddle.y) / (4 + 15 * along);
    return WithAlpha(kFlame[3], static_cast<int>(170 * (1 - along) * std::clamp(2.5 * (1 - off), 0.0, 1.0)));
  });
  beam.Stamp({(kSize.width - kSize.height) / 2, 0}, Glow({kSize.height, kSize.height}, kFlame[3]));
  return beam;
}

Canvas DissolveRule() {
  return {kScreen, [](Point at) {
            // Even in the corners the distance stays below 1.42, so the sum remains under 1 and
            // Mix gets a share within its range.
            const double order = 0.5 * OvalDistance(Rect::At({}, kScreen), at) + 0.28 * Noise(at, {16, 16}, kScreen);
            return Mix(0xFF000000, 0xFFFFFFFF, order);
          }};
}

}  // namespace sample::art
