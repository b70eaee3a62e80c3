// A small picture to paint on, and the tricks of pixel art: ramps, dithering, noise and outlines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "media/base/geometry.h"

namespace sample {

using varur::Point;
using varur::Rect;
using varur::Size;

using Color = std::uint32_t;  // 0xAARRGGBB
inline constexpr Color kClear = 0;

constexpr Color WithAlpha(Color color, int alpha) { return (color & 0xFFFFFF) | static_cast<Color>(alpha) << 24; }
Color Mix(Color from, Color to, double share);

// The shades of one material, from dark to light.
using Ramp = std::span<const Color>;

// Light goes from 0 to 1. Near the border of two shades, a pixel's place in the dither pattern decides.
Color Shade(Ramp ramp, double light, Point at);

// Both give 0 to 1, and always the same for the same arguments.
double Hash(int x, int y, int seed = 0);
// Smooth, with features of about `cell`, and repeating after `period`, which whole cells must fill.
double Noise(Point at, Size cell, Size period, int seed = 0);

// Rows of letters, each standing for a colour. Any other letter is clear.
using Drawing = std::vector<std::string_view>;
using Inks = std::map<char, Color>;

// Painting blends over what is there, and ignores what falls outside.
class Canvas {
 public:
  using Shader = std::function<Color(Point)>;

  explicit Canvas(Size size) : size_(size), pixels_(size.width * size.height) {}
  Canvas(Size size, const Shader& shader) : Canvas(size) { Fill(Bounds(), shader); }
  Canvas(const Drawing& drawing, const Inks& inks);

  Rect Bounds() const { return Rect::At({}, size_); }
  Color At(Point at) const { return Bounds().Contains(at) ? pixels_[at.y * size_.width + at.x] : kClear; }

  void Plot(Point at, Color color);
  void Fill(const Rect& area, Color color);
  void Fill(const Rect& area, const Shader& shader);
  void Oval(const Rect& area, Color color);
  // An oval lit from the upper left. `grain` roughens the light.
  void Ball(const Rect& area, Ramp ramp, double grain = 0);
  void Stamp(Point at, const Canvas& other);

  Canvas Mirrored() const;
  // With a line around all that is opaque, in a darkened shade of the pixel beside it.
  Canvas Outlined() const;
  Canvas Enlarged(int times) const;

  std::vector<std::byte> EncodePng() const;

 private:
  Size size_;
  std::vector<Color> pixels_;
};

// 0 in the middle of the oval that fills `area`, and 1 on its rim.
double OvalDistance(const Rect& area, Point at);

}  // namespace sample
