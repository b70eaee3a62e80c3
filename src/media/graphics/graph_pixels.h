// Fills, copies, reads and saves the pixels of graphs and of the draw target. The draw settings play no part in any.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "media/base/geometry.h"
#include "media/image/base_image.h"
#include "media/image/color.h"

namespace varur {

// The channels are clamped to 0...255. The rectangle must lie inside the graph.
int FillGraphRect(int graph, const Rect& rect, Rgba color);
int FillGraphColor(int graph, Rgba color);

// The same by converting an image of the colour into the rectangle, into whatever kind of graph it is: a palette graph
// in software drawing takes its index 0 and a palette without colours, as any image without one would give it.
int FillGraphRectByTransfer(int graph, const Rect& rect, Rgba color);

// One picture of a graph: a face of a cube map, at a mip level. Any value that is no graph stands for the screen.
struct GraphSurface {
  int graph = -1;
  int surface = 0;
  int mipLevel = 0;
};

// The rectangle must lie inside the source and fit into the target.
int CopyGraphRectToGraph(GraphSurface source, const Rect& rect, Point to, int targetGraph);

// A view of pixels for reading. Only one may exist at a time, and nothing may be drawn meanwhile.
class LockedPixels {
 public:
  LockedPixels(BaseImage view, bool onDevice) : view_(std::move(view)), onDevice_(onDevice) {}
  LockedPixels(LockedPixels&& other) noexcept
      : view_(std::move(other.view_)), onDevice_(std::exchange(other.onDevice_, false)) {}
  ~LockedPixels();

  const BaseImage& Image() const { return view_; }

 private:
  BaseImage view_;
  bool onDevice_;
};

// Nothing when the rectangle is empty or not inside the source.
std::optional<LockedPixels> LockGraphPixelsForRead(GraphSurface source, const Rect& rect);
std::optional<LockedPixels> LockDrawTargetPixelsForRead(const Rect& rect);

int ReadDrawTargetRectToBaseImage(const Rect& rect, BaseImage& target, Point to = {});

// In software drawing, the pixel's value as it is stored.
std::optional<ColorCode> GetDrawTargetPixelColor(Point at);

enum class ImageFileType { kBmp = 0, kJpeg = 1, kPng = 2, kDds = 3 };

struct SaveOptions {
  ImageFileType type = ImageFileType::kBmp;
  int jpegQuality = 80;
  int pngLevel = 6;
};

// -1 unless the file was written. A whole texture graph saved as DDS keeps its faces and mip levels.
int SaveScreenArea(const Rect& rect, std::string_view path, SaveOptions options);
int SaveGraphArea(int graph, const Rect& rect, std::string_view path, SaveOptions options);

inline int SaveScreenAreaAsJpeg(const Rect& rect, std::string_view path, int quality) {
  return SaveScreenArea(rect, path, {.type = ImageFileType::kJpeg, .jpegQuality = quality});
}
inline int SaveGraphAreaAsPng(int graph, const Rect& rect, std::string_view path, int level) {
  return SaveGraphArea(graph, rect, path, {.type = ImageFileType::kPng, .pngLevel = level});
}

}  // namespace varur
