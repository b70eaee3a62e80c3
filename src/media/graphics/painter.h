// The drawing operations, as the software renderer and each back end carry them out. By the time one is called the
// graph is valid and up to date, the clip rectangle has an area, and masks and emulated blending are dealt with.
#pragma once

#include <span>

#include "media/graphics/coordinates.h"
#include "media/graphics/draw_graph.h"
#include "media/image/color.h"

namespace varur {

struct GraphRecord;

struct GraphDraw {
  const GraphRecord& graph;
  const GraphRecord* blendGraph = nullptr;
  bool transparent = false;
};

// Whether the caller gave its coordinates as integers.
enum class Placement { kWholePixels, kSubPixel };

template <typename Real>
struct GraphRotation {
  PointF center;
  Real scale = 1;
  Real angle = 0;
  Mirror mirror;
};

// Each returns 0 or -1.
class Painter {
 public:
  virtual ~Painter() = default;

  virtual int DrawGraphAt(const GraphDraw& draw, PointF at, Placement placement) = 0;
  virtual int DrawGraphStretched(const GraphDraw& draw, const RectF& corners, Placement placement) = 0;
  virtual int DrawGraphQuad(const GraphDraw& draw, const Quad& quad) = 0;
  virtual int DrawGraphRotated(const GraphDraw& draw, const GraphRotation<double>& rotation) = 0;
  virtual int DrawGraphRotatedFast(const GraphDraw& draw, const GraphRotation<float>& rotation) = 0;
  virtual int DrawGraphQuadBatch(const GraphDraw& draw, std::span<const QuadVertex> vertices) = 0;
  // The vertex colours are final. `graph` may be null.
  virtual int DrawVertexList(std::span<const ScreenVertex> vertices, PrimitiveType type, const GraphRecord* graph,
                             bool transparent) = 0;

  virtual int FillRectangle(const Rect& rect, ColorCode color) = 0;
  virtual int OutlineRectangle(const Rect& rect, ColorCode color) = 0;
  virtual int DrawLine(Point from, Point to, ColorCode color) = 0;
  virtual int FillQuadrangle(const Quad& quad, ColorCode color) = 0;
  virtual int DrawTriangle(Point a, Point b, Point c, ColorCode color, bool fill) = 0;
  virtual int DrawCircle(Point center, int radius, ColorCode color, bool fill) = 0;
  virtual int DrawOval(Point center, Size radii, ColorCode color, bool fill) = 0;
  // Thick circles and ovals, as runs of pixels: rectangles one pixel high, within the clip rectangle's rows.
  virtual int FillSpans(std::span<const Rect> spans, ColorCode color) = 0;
  // The devices refuse rings thinner than two pixels; the software renderer draws whatever the ring's edges give.
  virtual bool DrawsThinRings() const { return false; }
};

}  // namespace varur
