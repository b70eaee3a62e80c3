// The draws of a BatchingBackend that have no texture.
#include <cstdlib>

#include "media/graphics/batching_backend.h"
#include "media/raster/round_walk.h"

namespace varur {
namespace {

constexpr DrawState& state = GetDrawState();

// The code gives the three colour channels and the draw colour scales them: a red of 200 under a
// tint of 51 becomes 200 * 51 / 255 = 40, and a tint of 255 changes nothing. Alpha comes from the
// draw colour alone.
std::uint32_t ShapeColor(ColorCode code) {
  const Rgba color = SplitScreenColorCode(code);
  const ColorU8 tint = ColorU8::FromArgb(DrawColor(state));
  return MakeColorU8(color.red * tint.red / 255, color.green * tint.green / 255, color.blue * tint.blue / 255,
                     tint.alpha)
      .Argb();
}

}  // namespace

// Queues vertices of one colour.
class BatchingBackend::ShapePen {
 public:
  // Each shape makes its pen before it appends, because Select flushes a pending model draw and
  // moves the queue to the setup of an untextured draw. The colour is worked out once, for the
  // pen's whole life.
  ShapePen(BatchingBackend& backend, ColorCode color) : backend_(backend), color_(ShapeColor(color)) {
    backend.Select({});
  }

  // What every shape returns.
  int Result() const { return backend_.IsDeviceCreated() ? 0 : -1; }

  // Append flushes when the primitive type changes, so a shape that mixes rows and points can take
  // several device calls.
  void Primitive(PrimitiveType type, auto... corners) const { backend_.Append(type, std::array{Vertex(corners)...}); }
  void Line(PointF from, PointF to) const { Primitive(PrimitiveType::kLineList, from, to); }

  void Quadrangle(const Quad& quad) const {
    backend_.AppendQuad(Vertex(quad.topLeft), Vertex(quad.topRight), Vertex(quad.bottomLeft), Vertex(quad.bottomRight));
  }

  void Box(float left, float top, float right, float bottom) const {
    // Quad goes round the outline, so the lower right corner comes before the lower left.
    Quadrangle({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
  }

  // A row becomes a single line at its top; its height is not read. A row from x 3 to 7 at y 2
  // runs from (3, 2) to (7, 2), each end then moved by the device's correction.
  void Span(const Rect& row, const DeviceConventions::SpanEnds& ends) const {
    Line(ToFloat(row.Origin()) + ends.start, ToFloat(Point{row.right, row.top}) + ends.end);
  }

  // Round shapes are walked pixel by pixel, so that they come out as the software renderer's do.
  const Rect& Area() const { return state.clip; }
  void FillRow(const Rect& row) const { Span(row, backend_.conventions_.filledSpan); }
  void Plot(Point at) const {
    if (Area().Contains(at)) Primitive(PrimitiveType::kPointList, ToFloat(at) + backend_.conventions_.point);
  }

 private:
  // Depth is read as the vertex is queued, so a later change of drawZ does not reach it.
  ColoredVertex Vertex(PointF at) const { return {at, state.drawZ, 1, color_}; }

  BatchingBackend& backend_;
  std::uint32_t color_;
};

int BatchingBackend::FillRectangle(const Rect& rect, ColorCode color) {
  const ShapePen pen(*this, color);
  // With nothing inside the clip no vertex is queued, and the result is still that of the pen.
  if (const Rect visible = Intersect(Ordered(rect), state.clip); !visible.Empty()) {
    const auto [left, top, right, bottom] = ToFloat(visible);
    pen.Box(left, top, right, bottom);
  }
  return pen.Result();
}

int BatchingBackend::OutlineRectangle(const Rect& rect, ColorCode color) {
  const bool reversed = rect.left > rect.right || rect.top > rect.bottom;
  const auto [left, top, right, bottom] = ToFloat(reversed ? Rect{rect.right, rect.bottom, rect.left, rect.top} : rect);
  // The four bars do not overlap, so no pixel is blended twice.
  const ShapePen pen(*this, color);
  // For 0, 0, 10, 5 the top bar takes y 0 to 1 at full width, the sides take y 1 to 5, and the
  // bottom bar fits between them from x 1 to 9.
  pen.Box(left, top, right, top + 1);
  pen.Box(right - 1, top + 1, right, bottom);
  pen.Box(left, top + 1, left + 1, bottom);
  pen.Box(left + 1, bottom - 1, right - 1, bottom);
  return pen.Result();
}

int BatchingBackend::DrawLine(Point from, Point to, ColorCode color) {
  const ShapePen pen(*this, color);
  if (from == to) return pen.Result();

  // Off the exact border between two pixels, where devices disagree.
  constexpr float kPull = 0.1f;
  PointF pull;
  // The pull points from the end back to the start: a line from (5, 2) down to (5, 8) gets -0.1 in
  // y. A slanted line gets none.
  if (from.x == to.x) pull.y = from.y < to.y ? -kPull : kPull;
  if (from.y == to.y) pull.x = from.x < to.x ? -kPull : kPull;
  const PointF startPull = conventions_.pullsLineStart ? pull : PointF{};
  pen.Line(ToFloat(from) + conventions_.line + startPull, ToFloat(to) + conventions_.line + pull);
  return pen.Result();
}

int BatchingBackend::FillQuadrangle(const Quad& quad, ColorCode color) {
  const ShapePen pen(*this, color);
  pen.Quadrangle(quad);
  return pen.Result();
}

int BatchingBackend::DrawTriangle(Point a, Point b, Point c, ColorCode color, bool fill) {
  const ShapePen pen(*this, color);
  if (fill) {
    pen.Primitive(PrimitiveType::kTriangleList, ToFloat(a), ToFloat(b), ToFloat(c));
  } else {
    for (const auto& [from, to] : {std::pair{a, b}, {b, c}, {c, a}}) pen.Line(ToFloat(from), ToFloat(to));
  }
  return pen.Result();
}

int BatchingBackend::DrawCircle(Point center, int radius, ColorCode color, bool fill) {
  const ShapePen pen(*this, color);
  raster::WalkCircle(pen, center, radius, {.filled = fill});
  return pen.Result();
}

int BatchingBackend::DrawOval(Point center, Size radii, ColorCode color, bool fill) {
  // Refused before a pen exists, so the queue and its setup stay as they were. Negative radii
  // count by their size.
  if (radii.width == 0 || radii.height == 0) return -1;
  const ShapePen pen(*this, color);
  raster::WalkOval(pen, center, {std::abs(radii.width), std::abs(radii.height)}, {.filled = fill});
  return pen.Result();
}

int BatchingBackend::FillSpans(std::span<const Rect> spans, ColorCode color) {
  const ShapePen pen(*this, color);
  for (const Rect& span : spans) {
    if (const Rect row = Intersect(span, state.clip); !row.Empty()) pen.Span(row, conventions_.ringSpan);
  }
  return pen.Result();
}

}  // namespace varur
