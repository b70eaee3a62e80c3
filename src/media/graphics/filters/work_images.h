// The 32-bit copies of graphs on which the software filters work.
#pragma once

#include <optional>

#include "media/graphics/filters/filter_info.h"
#include "media/image/base_image.h"
#include "media/image/color.h"

namespace varur::filter {

inline ColorU8* PixelRow(BaseImage& image, int y) { return reinterpret_cast<ColorU8*>(image.Row(y)); }
inline const ColorU8* PixelRow(const BaseImage& image, int y) { return reinterpret_cast<const ColorU8*>(image.Row(y)); }

// kBackScreen reads the draw target. Nothing unless the rectangle, by default all of a graph, lies inside.
std::optional<BaseImage> ReadGraphRectToBaseImage(int graph, std::optional<Rect> rect = std::nullopt);

// Puts the image at the destination position. 0 or -1.
int StoreFilterResult(const GraphFilterInfo& info, BaseImage result);

// The loop of every filter that makes one pixel out of one. `rule(pixel, at)` is told where in the rectangle it is.
int MapPixelsAt(const GraphFilterInfo& info, auto rule) {
  std::optional<BaseImage> image = ReadGraphRectToBaseImage(info.source, info.rect);
  if (!image) return -1;
  const Size size = image->Extent();
  for (int y = 0; y < size.height; ++y) {
    ColorU8* const row = PixelRow(*image, y);
    for (int x = 0; x < size.width; ++x) row[x] = rule(row[x], Point{x, y});
  }
  return StoreFilterResult(info, std::move(*image));
}

int MapPixels(const GraphFilterInfo& info, auto rule) {
  return MapPixelsAt(info, [rule](ColorU8 pixel, Point) { return rule(pixel); });
}

// `rule(pixel, other)` also gets the pixel of `otherRect` in a second graph.
int MapPixelPairs(const GraphFilterInfo& info, int otherGraph, const Rect& otherRect, auto rule) {
  const std::optional<BaseImage> other = ReadGraphRectToBaseImage(otherGraph, otherRect);
  if (!other) return -1;
  return MapPixelsAt(info, [&](ColorU8 pixel, Point at) { return rule(pixel, PixelRow(*other, at.y)[at.x]); });
}

}  // namespace varur::filter
