/*
 * Paints pictures held as rows of 32-bit colours and encodes them as PNG. Whatever is painted over
 * an area goes through a shader to Fill, which asks it for the colour of each pixel and hands that
 * to Plot, the one place that blends and drops what falls outside. The methods that change a whole
 * picture build a new canvas instead, reading the old one through At, which gives clear beyond the
 * edges.
 */
#include "sample/art/canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "sample/art/palette.h"

namespace sample {
namespace {

constexpr int AlphaOf(Color color) { return static_cast<int>(color >> 24); }

// From -1 to 1 across the area, through the middle of the pixels.
double Across(int at, int start, int length) { return (2 * (at - start) + 1.0) / length - 1; }

}  // namespace

Color Mix(Color from, Color to, double share) {
  Color mixed = 0;
  // Alpha is mixed like the colours. A share outside 0 to 1 could push a channel past 255 and into
  // the next one.
  for (const int shift : {0, 8, 16, 24})
    mixed |= static_cast<Color>(std::lround(std::lerp(from >> shift & 0xFF, to >> shift & 0xFF, share))) << shift;
  return mixed;
}

Color Shade(Ramp ramp, double light, Point at) {
  constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  constexpr double kDitheredShare = 0.45;
  // Moves the light by up to 0.21 of a step between shades. With five shades and a light of 0.6
  // the place is 2.4; a quarter of the pixels are lifted past 2.5 and take shade 3, the others
  // shade 2.
  const double dither = ((kBayer[at.y & 3][at.x & 3] + 0.5) / 16 - 0.5) * kDitheredShare;
  const double last = std::ssize(ramp) - 1.0;
  return ramp[std::lround(std::clamp(light * last + dither, 0.0, last))];
}

double Hash(int x, int y, int seed) {
  std::uint32_t bits = x * 0x2C1B3C6Du + y * 0x9E3779B1u + seed * 0x632BE5ABu + 1;
  for (int round = 0; round < 3; ++round) bits = (bits ^ bits >> 15) * 0x5A3D94C7u;
  return bits / 4294967296.0;
}

double Noise(Point at, Size cell, Size period, int seed) {
  const auto corner = [&](int right, int down) {
    // The remainder joins the last cell to the first: with a period of 320 and cells of 80, x =
    // 250 lies in cell 3, whose right corner is that of cell 0. Coordinates are expected to be 0
    // or more, as division rounds towards 0.
    return Hash((at.x / cell.width + right) % (period.width / cell.width),
                (at.y / cell.height + down) % (period.height / cell.height), seed);
  };
  const auto ease = [](int position, int length) {
    const double t = static_cast<double>(position % length) / length;
    // The curve is flat at both ends, so no crease shows where cells meet.
    return t * t * (3 - 2 * t);
  };
  const double x = ease(at.x, cell.width);
  return std::lerp(std::lerp(corner(0, 0), corner(1, 0), x), std::lerp(corner(0, 1), corner(1, 1), x),
                   ease(at.y, cell.height));
}

double OvalDistance(const Rect& area, Point at) {
  return std::hypot(Across(at.x, area.left, area.Width()), Across(at.y, area.top, area.Height()));
}

Canvas::Canvas(const Drawing& drawing, const Inks& inks)
    : Canvas({static_cast<int>(drawing.front().size()), static_cast<int>(drawing.size())}, [&](Point at) {
        // The first row sets the width, and a shorter row after it makes at() throw.
        const auto ink = inks.find(drawing[at.y].at(at.x));
        return ink == inks.end() ? kClear : ink->second;
      }) {}

void Canvas::Plot(Point at, Color color) {
  if (!Bounds().Contains(at) || AlphaOf(color) == 0) return;
  Color& below = pixels_[at.y * size_.width + at.x];
  const int alpha = AlphaOf(color) + AlphaOf(below) * (255 - AlphaOf(color)) / 255;
  // True for an opaque colour or a clear pixel below, where nothing needs mixing. Otherwise, an
  // alpha of 128 over another 128 gives 191, and the new colour gets a share of 0.67.
  const bool covers = alpha == AlphaOf(color);
  below = covers ? color : WithAlpha(Mix(below, color, static_cast<double>(AlphaOf(color)) / alpha), alpha);
}

void Canvas::Fill(const Rect& area, Color color) {
  Fill(area, [=](Point) { return color; });
}

void Canvas::Fill(const Rect& area, const Shader& shader) {
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) Plot({x, y}, shader({x, y}));
}

void Canvas::Oval(const Rect& area, Color color) {
  Fill(area, [&](Point at) { return OvalDistance(area, at) <= 1 ? color : kClear; });
}

void Canvas::Ball(const Rect& area, Ramp ramp, double grain) {
  Fill(area, [&](Point at) {
    const double roughness = grain * (Hash((at.x + at.y % 2) / 2, at.y) - 0.5);
    const double distance = OvalDistance(area, at);
    if (distance > 1 + roughness / 2) return kClear;
    const double slope = 0.2 * Across(at.x, area.left, area.Width()) + 0.42 * Across(at.y, area.top, area.Height());
    return Shade(ramp, 0.62 - slope - 0.2 * distance * distance + roughness, at);
  });
}

void Canvas::Stamp(Point at, const Canvas& other) {
  Fill(Rect::At(at, other.size_), [&](Point pixel) { return other.At(pixel - at); });
}

Canvas Canvas::Mirrored() const {
  return {size_, [&](Point at) { return At({size_.width - 1 - at.x, at.y}); }};
}

Canvas Canvas::Outlined() const {
  return {size_, [&](Point at) {
            // Neighbours are read from the old canvas, so the line stays one pixel wide. A shape
            // that touches the edge has no room for it there.
            if (AlphaOf(At(at)) == 255) return At(at);
            for (const Point side : {Point{0, -1}, {-1, 0}, {1, 0}, {0, 1}})
              if (AlphaOf(At(at + side)) == 255) return Mix(At(at + side), kInk, 0.75);
            return At(at);
          }};
}

Canvas Canvas::Enlarged(int times) const {
  return {{size_.width * times, size_.height * times}, [&](Point at) { return At({at.x / times, at.y / times}); }};
}

std::vector<std::byte> Canvas::EncodePng() const {
  png_image image{.version = PNG_IMAGE_VERSION,
                  .width = static_cast<png_uint_32>(size_.width),
                  .height = static_cast<png_uint_32>(size_.height),
                  .format = PNG_FORMAT_BGRA,
                  .flags = PNG_IMAGE_FLAG_FAST};
  // An upper bound, so one write is enough. The call sets size to the bytes it used, and the file
  // is then cut to that.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::vector<std::byte> file(size);
  if (!png_image_write_to_memory(&image, file.data(), &size, 0, pixels_.data(), 0, nullptr))
    throw std::runtime_error(image.message);
  file.resize(size);
  return file;
}

}  // namespace sample
