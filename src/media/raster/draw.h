// The software renderer's drawing calls.
//
// They keep no state and report nothing. Nothing is drawn when the blend mode is not one of theirs, when the target is
// not a plain 16-bit or 32-bit image, or when the source is of another format. Only lines, circles and ovals also draw
// into 32-bit images with alpha. A colour is a pixel value in the target's layout.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "media/base/geometry.h"
#include "media/raster/draw_state.h"
#include "media/raster/mem_img.h"

namespace varur::raster {

// An image to draw. It is sampled at the nearest pixel.
struct Source {
  const MemImg& image;
  bool transparent = false;  // leave out the transparent colour, or the pixels of alpha 0
  // Weights each source pixel by the byte at the same place. One smaller than the source draws nothing.
  const MemImg* blendImage = nullptr;
};

// A corner of a triangle, and the source pixel that lands on it.
struct MemImgVertex {
  int x = 0;
  int y = 0;
  int u = 0;
  int v = 0;
};

struct Rotation {
  Point center;     // where the middle of the source lands
  float angle = 0;  // radians, clockwise
  float scaleX = 1;
  float scaleY = 1;
  bool mirrorX = false;
  bool mirrorY = false;
};

struct LineRecord {
  Point from;
  Point to;
  std::uint32_t color = 0;
};

struct RoundStyle {
  bool filled = false;
  bool evenWidth = false;   // no centre column: the right half moves one pixel left
  bool evenHeight = false;  // no centre row: the lower half moves one pixel up
};

// Triangles that reach further from the origin, and circles and ovals of a larger radius, are not drawn.
inline constexpr int kMaxReach = 1 << 20;

void Blit(MemImg& target, const MemImgDrawState& state, const Source& source, Point at);

// Reversed edges mirror the source.
void BlitStretch(MemImg& target, const MemImgDrawState& state, const Source& source, const Rect& to);

void BlitRotate(MemImg& target, const MemImgDrawState& state, const Source& source, const Rotation& rotation);

// The source's top-left, top-right, bottom-left and bottom-right corners go to `corners`, as two triangles.
void QuadTransform(MemImg& target, const MemImgDrawState& state, const Source& source,
                   const std::array<Point, 4>& corners);

// Both ends of each row are drawn; the row of the lowest corner is not.
void Triangle(MemImg& target, const MemImgDrawState& state, const Source& source,
              const std::array<MemImgVertex, 3>& vertices);
void Triangle(MemImg& target, const MemImgDrawState& state, const std::array<Point, 3>& corners, std::uint32_t color);

// Flat colours go into 16-bit and 32-bit images, never into palette indices. Fills and flat triangles leave an image
// with alpha alone; lines, circles and ovals draw into it as into one without, and keep the alpha byte of a 16-bit
// pixel as it was.

// The edges may come in either order. `MemImg::FillRaw` is the fill that ignores the draw state.
void FillRect(MemImg& target, const MemImgDrawState& state, const Rect& rect, std::uint32_t color);

// Leaves out the pixel at `to`, so that an outline drawn from corner to corner touches each pixel once.
void Line(MemImg& target, const MemImgDrawState& state, Point from, Point to, std::uint32_t color);
void LineList(MemImg& target, const MemImgDrawState& state, std::span<const LineRecord> lines);

void Circle(MemImg& target, const MemImgDrawState& state, Point center, int radius, std::uint32_t color,
            RoundStyle style);
void Oval(MemImg& target, const MemImgDrawState& state, Point center, Size radii, std::uint32_t color,
          RoundStyle style);

}  // namespace varur::raster
