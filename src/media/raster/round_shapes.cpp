// Circles and ovals, drawn into an image.
#include <algorithm>
#include <cstdlib>

#include "media/raster/draw.h"
#include "media/raster/painter.h"
#include "media/raster/round_walk.h"

namespace varur::raster {
namespace {

struct Canvas {
  Rect Area() const { return painter.Area(); }
  void Plot(Point at) const { painter.Plot(at); }
  void FillRow(const Rect& row) const { painter.Fill({row.top, row.left, row.right}); }

  SolidPainter painter;
};

// Fails when a shape of these radii would draw nothing.
std::optional<Canvas> MakeCanvas(MemImg& target, const MemImgDrawState& state, Point center, std::int64_t width,
                                 std::int64_t height, std::uint32_t color) {
  const auto painter = SolidPainter::Make(target, state, color);
  if (!painter || std::max(width, height) > kMaxReach) return std::nullopt;
  // The extra pixel is for a radius of 0, which an even size moves up or left.
  const Rect reach =
      painter->Clip(center.x - width - 1, center.y - height - 1, center.x + width + 1, center.y + height + 1);
  if (reach.Empty()) return std::nullopt;
  return Canvas{*painter};
}

}  // namespace

void Circle(MemImg& target, const MemImgDrawState& state, Point center, int radius, std::uint32_t color,
            RoundStyle style) {
  if (radius < 0) return;
  if (const auto canvas = MakeCanvas(target, state, center, radius, radius, color)) {
    WalkCircle(*canvas, center, radius, style);
  }
}

void Oval(MemImg& target, const MemImgDrawState& state, Point center, Size radii, std::uint32_t color,
          RoundStyle style) {
  const std::int64_t width = std::abs(std::int64_t{radii.width});
  const std::int64_t height = std::abs(std::int64_t{radii.height});
  if (width == 0 || height == 0) return;
  if (const auto canvas = MakeCanvas(target, state, center, width, height, color)) {
    WalkOval(*canvas, center, {static_cast<int>(width), static_cast<int>(height)}, style);
  }
}

}  // namespace varur::raster
