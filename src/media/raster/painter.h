// Painters stand between the walkers, which decide where pixels go, and the row kernels. Making one settles all that
// holds for a whole drawing call, and fails when the call is to draw nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "media/raster/draw.h"
#include "media/raster/rows.h"

namespace varur::raster {

// Rotation and triangles step through positions with 18 fraction bits.
using Fixed = std::int64_t;
inline constexpr int kFractionBits = 18;
inline constexpr Fixed kOne = Fixed{1} << kFractionBits;

// Toward minus infinity, so that every pixel owns the positions from its own edge up to the next one, on both sides of
// 0 alike; toward zero, pixel 0 would take those from -1 to 1, and a shape that reaches above or left of the image
// would lose its row or column there.
constexpr std::int64_t ToPixel(Fixed position) { return position >> kFractionBits; }

// A place in a source image, or a step through it.
struct TexturePoint {
  Fixed u;
  Fixed v;
};

// A place on one axis of a source, held exactly as `whole` source pixels and `part` more of a number of parts that
// its path sets, so that no number of steps can drift across the edge of a source pixel.
struct ExactPlace {
  std::int64_t whole = 0;
  std::int64_t part = 0;  // 0 up to the number of parts
};

// Exact sums and multiples of places that share one number of parts. A whole part may wrap around on the way, as long
// as the final sum fits, as it does for every pixel of a triangle.
class PlaceArithmetic {
 public:
  explicit PlaceArithmetic(std::int64_t parts) : parts_(parts) {}

  // numerator / parts, rounded down.
  ExactPlace Of(std::int64_t numerator) const;
  ExactPlace Plus(ExactPlace a, ExactPlace b) const;
  ExactPlace Times(std::int64_t count, ExactPlace step) const;

 private:
  std::int64_t parts_;
};

// How straight paths through a source step along one of its axes: from one pixel of a span to the next by `across`,
// in source pixels and parts of one. A walker settles it once for all its rows.
struct ExactCourse {
  ExactCourse() = default;
  ExactCourse(std::int64_t partsOfAPixel, ExactPlace step);

  std::int64_t parts = 1;
  ExactPlace across;
  double perPart = 1;   // 1 / parts
  double perPixel = 0;  // the steps it takes to cross a source pixel; infinite on a course that stands still
};

// One axis of a straight path: the span's first pixel shows the source at `start`.
struct ExactAxis {
  const ExactCourse* course;
  ExactPlace start;
};

struct ExactPath {
  ExactAxis u;
  ExactAxis v;
};

// The pixels from `left` up to, but without, `right` on row `y`.
struct Span {
  int y;
  int left;
  int right;

  int Count() const { return right - left; }
};

class Painter {
 public:
  // Where it may write: the draw area, within the target. Never empty.
  const Rect& Area() const { return area_; }

  Rect Clip(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) const {
    return ClampEdges(left, top, right, bottom, area_);
  }

 protected:
  Painter(MemImg& target, const MemImgDrawState& state, const Brush& brush, bool withWipes);

  bool CanDraw() const { return kernel_ != nullptr && !area_.Empty(); }
  bool CopiesOpaqueTexels() const { return mode_ == BlendMode::kNone && !brush_.blending.Tinted(); }

  MemImg* target_;
  Rect area_;
  Brush brush_;
  BlendMode mode_;
  RowKernel kernel_ = nullptr;
};

class SolidPainter : public Painter {
 public:
  // Fills, lines and round shapes take the bright colour in 256ths, triangles in 255ths like images.
  enum class BrightScale { k255 = 255, k256 = 256 };

  static std::optional<SolidPainter> Make(MemImg& target, const MemImgDrawState& state, std::uint32_t color,
                                          BrightScale scale = BrightScale::k256);

  // The span lies inside the area.
  void Fill(Span span) const { kernel_(brush_, {target_->At(span.left, span.y), &color_, nullptr, span.Count()}); }

  void Plot(Point point) const {
    if (area_.Contains(point)) Fill({point.y, point.x, point.x + 1});
  }

 private:
  SolidPainter(MemImg& target, const MemImgDrawState& state, std::uint32_t color);

  std::uint32_t color_;
};

// The spans given to it lie inside the area.
class TexturePainter : public Painter {
 public:
  static constexpr int kMaxRun = 2048;

  // Source pixels, fetched and ready for a kernel.
  struct Samples {
    std::array<std::uint32_t, kMaxRun> texels;
    std::array<std::uint8_t, kMaxRun> wipes;
  };

  static std::optional<TexturePainter> Make(MemImg& target, const MemImgDrawState& state, const Source& source);

  // Pixel for pixel, with source pixel `from` at the top left of `to`.
  void DrawUnscaled(const Rect& to, Point from) const;

  // The span's first pixel shows the source at `start`, and each next one `step` further. Where that is outside the
  // source the pixel is left as it is.
  void DrawMapped(Span span, TexturePoint start, TexturePoint step) const;
  // Ahead, the source pixels of a run are fetched before any of them is drawn; as it goes, each pixel is read right
  // before its own place is written, as an image drawn onto itself must be.
  enum class Reading { kAhead, kAsItGoes };
  void DrawMapped(Span span, const ExactPath& path, Reading reading = Reading::kAhead) const;

  // Whether the target and the source share pixels, as when an image is drawn onto itself.
  bool ReadsItsTarget() const;

  // For a walker that draws the same samples more than once. At most kMaxRun of them.
  void Fetch(Samples& samples, int row, std::span<const int> columns) const;
  void Draw(Span span, const Samples& samples) const;

 private:
  TexturePainter(MemImg& target, const MemImgDrawState& state, const Source& source);

  // Into the samples from `at` on.
  void Gather(Samples& samples, int count, const auto& positionOf, int at = 0) const;
  template <int kBits>
  void DrawExact(Span span, const ExactPath& path, Reading reading) const;

  const MemImg* image_;
  const MemImg* blendImage_;
  const std::array<std::uint8_t, 256>* wipeTable_;
};

}  // namespace varur::raster
