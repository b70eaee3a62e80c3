// Trees and buildings. Each stands with the middle of its lower edge on its tile.
#include <cmath>
#include <cstdlib>

#include "sample/art/art.h"
#include "sample/art/palette.h"

namespace sample::art {
namespace {

// The light on a round wall or trunk, from its left edge to its right.
double RoundLight(int x, double left, double right) {
  // Brightest a quarter of the way across, at 0.95. The left edge gets 0.6875 and the right edge
  // 0.1625, so the light comes from the left.
  return 0.95 - 1.05 * std::abs((x - left) / (right - left) - 0.25);
}

void Column(Canvas& canvas, const Rect& area, Ramp ramp) {
  canvas.Fill(area, [&](Point at) { return Shade(ramp, RoundLight(at.x, area.left, area.right) - 0.2, at); });
}

void Masonry(Canvas& canvas, const Rect& area) {
  canvas.Fill(area, [&](Point at) {
    // A course is three rows of stone and one of joint. It starts 3 pixels, half a stone, off the
    // one above, so upright joints do not line up. Hash takes the number of the stone, which gives
    // a stone one tone.
    const int course = (at.y - area.top) / 4;
    const int along = at.x + course * 3;
    if ((at.y - area.top) % 4 == 3 || along % 6 == 0) return kStone[1];
    return Shade(kStone, RoundLight(at.x, area.left, area.right) / 2 + 0.2 + 0.25 * Hash(along / 6, course), at);
  });
}

void LitWindow(Canvas& canvas, const Rect& area) {
  canvas.Fill(area, kTimber[1]);
  // Bars need a width of more than 6: the cottage's windows, 11 wide, get a cross, but the
  // lighthouse's 5 and the street lamp's 6 do not.
  canvas.Fill({area.left + 1, area.top + 1, area.right - 1, area.bottom - 1}, [&](Point at) {
    const bool onBar =
        area.Width() > 6 && (at.x == (area.left + area.right) / 2 || at.y == (area.top + area.bottom) / 2);
    return onBar ? kTimber[2] : Shade(kFlame, 0.4 + 0.6 * (at.y - area.top) / area.Height(), at);
  });
}

void Door(Canvas& canvas, const Rect& area) {
  const Rect arch = Rect::At(area.Origin(), {area.Width(), area.Width()});
  canvas.Fill(area, [&](Point at) {
    // Rows below the middle of the arch count as its middle row, so the sides run straight down.
    // The cottage's door is 14 wide and starts at row 49, so this begins below row 56.
    const double outward = OvalDistance(arch, {at.x, std::min(at.y, arch.top + arch.Height() / 2)});
    if (outward > 1) return kClear;
    return kTimber[outward > 0.8 ? 0 : at.x % 3 == 0 ? 1 : 2];
  });
  canvas.Plot({area.right - 4, area.bottom - 6}, kFlame[3]);
}

// Rows of scalloped tiles, narrowing upward by `inset` on each side.
void Roof(Canvas& canvas, const Rect& area, int inset, Ramp ramp) {
  canvas.Fill(area, [&](Point at) {
    const int down = at.y - area.top;
    // The cottage's roof has 32 rows and an inset of 9. Its margin is 9 in the top row, 9 - 9 * 16
    // / 32 = 5 halfway down and 0 at the eaves.
    const int margin = inset - inset * (down + 1) / area.Height();
    if (at.x < area.left + margin || at.x >= area.right - margin) return kClear;
    if (down == 0 || at.x == area.left + margin) return ramp[4];
    const int along = at.x + down / 4 * 3;
    const bool inSeam = down % 4 == 3 || (down % 4 == 2 && along % 6 == 0);
    const double light = 0.72 - 0.25 * (at.x - area.left) / area.Width() + 0.2 * (Hash(along / 6, down / 4) - 0.5);
    // With Hash between 0 and 1, light stays between 0.37 and 0.82, so rounding gives 1 to 3. A
    // seam takes off 1, and the index cannot fall below 0.
    return ramp[std::lround(4 * light) - inSeam];
  });
}

// The thing is outlined on its own canvas before it is stamped, so the shadow gets no outline. The
// shadow is placed in the thing's own coordinates.
Canvas OnShadow(const Canvas& thing, const Rect& shadow) {
  Canvas canvas(thing.Bounds().Extent());
  canvas.Oval(shadow, kShadow);
  canvas.Stamp({}, thing.Outlined());
  return canvas;
}

}  // namespace

Canvas BroadTree(Ramp leaves, int seed) {
  Canvas tree({48, 56});
  Column(tree, {21, 32, 27, 52}, kTimber);
  Column(tree, {19, 50, 29, 53}, kTimber);
  tree.Ball({4, 8, 44, 42}, leaves.first(3), 0.3);
  // Clumps from the bottom up, each catching more light than the one it overlaps.
  constexpr Point kClumps[] = {{26, 24}, {5, 23}, {15, 25}, {29, 15}, {2, 14}, {24, 6}, {16, 15}, {6, 6}, {15, 2}};
  for (int i = 0; const Point clump : kClumps) {
    const Point jitter{static_cast<int>(Hash(i, 0, seed) * 3), static_cast<int>(Hash(i, 1, seed) * 3)};
    // The first four clumps go without the lightest colour and the later ones without the darkest,
    // which takes a ramp of six.
    tree.Ball(Rect::At(clump + jitter, {16, 14}), i < 4 ? leaves.first(5) : leaves.subspan(1), 0.3);
    ++i;
  }
  return OnShadow(tree, {8, 45, 44, 56});
}

Canvas Fir(int seed) {
  constexpr int kMiddle = 24;
  Canvas tree({48, 64});
  Column(tree, {21, 48, 27, 61}, Ramp(kTimber).first(3));
  // From the lowest tier up, so that a hem hangs over the tier beneath. Tier 4 starts at row 34
  // and reaches 19 pixels to either side, tier 0 starts at row 2 and reaches 7.
  for (int tier = 4; tier >= 0; --tier) {
    const int top = 2 + tier * 8, height = 13 + tier * 2, reach = 7 + tier * 3;
    // Three rows more than the height, because the hem can reach 1.1 of it: 23.1 rows for the
    // lowest tier, which is 21 high.
    tree.Fill({0, top, 48, top + height + 3}, [&](Point at) {
      const double down = static_cast<double>(at.y - top + 1) / height;
      const double across = (at.x + 0.5 - kMiddle) / reach;
      const double hem = 1.1 - 0.2 * across * across - 0.2 * Hash(at.x / 2, tier, seed);
      if (std::abs(across) > down || down > hem) return kClear;
      return Shade(kNeedles, 0.7 * down * down - 0.3 * across + 0.2 * Hash(at.x, at.y / 2, seed), at);
    });
  }
  return OnShadow(tree, {8, 54, 42, 64});
}

Canvas Cottage(Ramp roof) {
  Canvas house({80, 72});
  // Dark under the eaves, where the light starts below 0, and steady at 0.75 from row 46 on.
  house.Fill({6, 38, 74, 64}, [](Point at) { return Shade(kPlaster, std::min((at.y - 39) / 9.0, 0.75), at); });
  for (const int x : {6, 29, 49, 72}) Column(house, {x, 38, x + 2, 64}, kTimber);
  // The order matters from here on: the base covers the feet of the posts, the door cuts into the
  // base, the roof hides the top of the wall and the chimney stands before the roof.
  Masonry(house, {5, 62, 75, 69});
  Door(house, {33, 49, 47, 69});
  for (const int x : {13, 56}) {
    LitWindow(house, {x, 46, x + 11, 57});
    house.Fill({x - 1, 56, x + 12, 58}, [](Point at) { return Hash(at.x, at.y) < 0.4 ? kBlossom[3] : kLeaves[2]; });
    house.Fill({x - 1, 58, x + 12, 60}, kTimber[2]);
  }
  Roof(house, {1, 9, 79, 41}, 9, roof);
  Masonry(house, {55, 3, 64, 18});
  house.Fill({54, 2, 65, 4}, kStone[4]);

  Canvas canvas(house.Bounds().Extent());
  canvas.Fill({5, 50, 79, 72}, kShadow);
  canvas.Stamp({}, house.Outlined());
  return canvas;
}

Canvas Lighthouse(bool lit) {
  constexpr int kMiddle = 24;
  Canvas tower({48, 104});
  tower.Fill({0, 30, 48, 94}, [](Point at) {
    const double radius = 9 + (at.y - 30) / 9.0;
    const double across = (at.x + 0.5 - kMiddle) / radius;
    if (std::abs(across) > 1) return kClear;
    // The square of across lifts the ends of a stripe by up to 2.5 rows, which makes the wall look
    // round. In the middle the first red stripe starts at row 35, where 14 / 14 is 1.
    const int band = static_cast<int>(at.y - 21 + 2.5 * across * across) / 14;
    const double underGallery = at.y < 36 ? 0.3 : 0;
    return Shade(band % 2 ? kRed : kPlaster, RoundLight(at.x, kMiddle - radius, kMiddle + radius) - underGallery, at);
  });
  Masonry(tower, {6, 90, 42, 101});
  Door(tower, {18, 84, 30, 101});
  for (const int y : {42, 64}) LitWindow(tower, {22, y, 27, y + 7});

  Column(tower, {17, 14, 31, 28}, lit ? Ramp(kFlame).subspan(2) : Ramp(kBlue).first(4));
  for (const int x : {17, 21, 26, 30}) tower.Fill({x, 14, x + 1, 28}, lit ? kFlame[1] : kStone[0]);
  Roof(tower, {14, 4, 34, 15}, 9, kRed);
  tower.Fill({23, 1, 25, 4}, kFlame[2]);
  Column(tower, {11, 28, 37, 32}, kStone);
  tower.Fill({11, 24, 37, 28}, [](Point at) { return at.y == 24 || at.x % 5 == 1 ? kStone[0] : kClear; });
  return OnShadow(tower, {2, 92, 48, 104});
}

Canvas StreetLamp() {
  Canvas lamp({16, 36});
  Column(lamp, {7, 12, 9, 32}, Ramp(kStone).first(3));
  Column(lamp, {5, 30, 11, 33}, kStone);
  LitWindow(lamp, {5, 5, 11, 13});
  Roof(lamp, {3, 2, 13, 6}, 4, kBlue);
  return OnShadow(lamp, {3, 30, 15, 36});
}

Canvas Shrine() {
  Canvas shrine({48, 56});
  shrine.Fill({11, 18, 37, 46}, [](Point at) { return Shade(Ramp(kTimber).first(3), (at.y - 22) / 30.0, at); });
  for (const int x : {8, 36}) Column(shrine, {x, 18, x + 4, 46}, kRed);
  shrine.Fill({6, 22, 42, 24}, kRed[2]);
  Roof(shrine, {1, 3, 47, 19}, 10, kBlue);
  Masonry(shrine, {6, 43, 42, 47});
  Masonry(shrine, {3, 47, 45, 54});
  Column(shrine, {18, 41, 30, 44}, kStone);
  return OnShadow(shrine, {0, 46, 48, 56});
}

Canvas Signpost() {
  Canvas sign({16, 20});
  Column(sign, {7, 2, 10, 18}, kTimber);
  sign.Fill({1, 4, 15, 11}, [](Point at) {
    // Cuts the right end to a point: row 7 reaches column 14, but row 4 just column 11.
    if (at.x + std::abs(at.y - 7) > 14) return kClear;
    const bool written = (at.y == 6 || at.y == 8) && at.x > 2 && at.x < 11 && Hash(at.x, at.y) < 0.8;
    return kTimber[written ? 1 : at.y == 4 ? 4 : 3];
  });
  return OnShadow(sign, {3, 15, 15, 20});
}

}  // namespace sample::art
