/*
 * Carries out the Painter calls by drawing into images in memory. Drawing takes the current target
 * and settings from the DrawState, cuts fractional positions down to whole pixels and hands the
 * shape to the raster functions. A quadrangle goes there as two triangles and a straight-sided
 * outline as a closed run of lines. The images that stand for the screen are also held here;
 * graphics start-up fills them and shutdown empties them.
 */
#include "media/graphics/software_painter.h"

#include <algorithm>
#include <initializer_list>

#include "media/graphics/draw_state.h"
#include "media/graphics/graph_record.h"
#include "media/raster/draw.h"

namespace varur {
namespace {

MemImg& Target() { return *GetDrawState().softwareTarget; }
const MemImgDrawState& Settings() { return GetDrawState().software; }

// A derived blend graph blends with its whole image, from that one's corner.
raster::Source SourceOf(const GraphDraw& draw) {
  return {draw.graph.view, draw.transparent, draw.blendGraph ? &draw.blendGraph->image->pixels : nullptr};
}

int Outline(std::initializer_list<Point> corners, ColorCode color) {
  // The last corner joins back to the first: a, b, c gives the lines ab, bc and ca.
  for (auto corner = corners.begin(); corner != corners.end(); ++corner) {
    raster::Line(Target(), Settings(), *corner, corner + 1 == corners.end() ? *corners.begin() : corner[1], color);
  }
  return 0;
}

// Has no state of its own, so one instance serves, and a new target or blend setting holds from
// the next call on.
class SoftwarePainter final : public Painter {
 public:
  int DrawGraphAt(const GraphDraw& draw, PointF at, Placement) override {
    raster::Blit(Target(), Settings(), SourceOf(draw), Truncate(at));
    return 0;
  }

  int DrawGraphStretched(const GraphDraw& draw, const RectF& corners, Placement) override {
    raster::BlitStretch(Target(), Settings(), SourceOf(draw), Truncate(corners));
    return 0;
  }

  int DrawGraphQuad(const GraphDraw& draw, const Quad& quad) override {
    const auto vertex = [](PointF at, int u, int v) {
      return raster::MemImgVertex{Truncate(at.x), Truncate(at.y), u, v};
    };
    // Image coordinates run to the full size, one past the last pixel: a 64 x 32 graph has its
    // bottom right corner at (64, 32). Both triangles get the same two vertices for the diagonal
    // they share.
    const auto [width, height] = draw.graph.size;
    const auto topRight = vertex(quad.topRight, width, 0);
    const auto bottomLeft = vertex(quad.bottomLeft, 0, height);
    raster::Triangle(Target(), Settings(), SourceOf(draw), {vertex(quad.topLeft, 0, 0), topRight, bottomLeft});
    raster::Triangle(Target(), Settings(), SourceOf(draw),
                     {topRight, bottomLeft, vertex(quad.bottomRight, width, height)});
    return 0;
  }

  int DrawGraphRotated(const GraphDraw& draw, const GraphRotation<double>& rotation) override {
    // Scale and angle lose their double precision here, and both kinds of rotation then go the
    // same way.
    return DrawGraphRotatedFast(draw, {rotation.center, static_cast<float>(rotation.scale),
                                       static_cast<float>(rotation.angle), rotation.mirror});
  }

  int DrawGraphRotatedFast(const GraphDraw& draw, const GraphRotation<float>& rotation) override {
    const auto& [center, scale, angle, mirror] = rotation;
    raster::BlitRotate(Target(), Settings(), SourceOf(draw),
                       {Truncate(center), angle, scale, scale, mirror.x, mirror.y});
    return 0;
  }

  // These two address a texture, which a graph in memory does not have.
  int DrawGraphQuadBatch(const GraphDraw&, std::span<const QuadVertex>) override { return 0; }
  int DrawVertexList(std::span<const ScreenVertex>, PrimitiveType, const GraphRecord*, bool) override { return 0; }

  int FillRectangle(const Rect& rect, ColorCode color) override {
    raster::FillRect(Target(), Settings(), rect, color);
    return 0;
  }

  int OutlineRectangle(const Rect& rect, ColorCode color) override {
    // The right and bottom edges lie one past the last pixel, so a rectangle from 10 to 20 is
    // outlined from 10 to 19. The lower limit keeps the subtraction from overflowing on extreme
    // values.
    const int right = std::max(rect.right, -kMaxCoordinate) - 1;
    const int bottom = std::max(rect.bottom, -kMaxCoordinate) - 1;
    return Outline({{rect.left, rect.top}, {right, rect.top}, {right, bottom}, {rect.left, bottom}}, color);
  }

  int DrawLine(Point from, Point to, ColorCode color) override {
    raster::Line(Target(), Settings(), from, to, color);
    return 0;
  }

  int FillQuadrangle(const Quad& quad, ColorCode color) override {
    DrawTriangle(Truncate(quad.topLeft), Truncate(quad.topRight), Truncate(quad.bottomLeft), color, true);
    // Starts from the opposite corner, so that this triangle turns the same way round as the
    // first.
    return DrawTriangle(Truncate(quad.bottomRight), Truncate(quad.bottomLeft), Truncate(quad.topRight), color, true);
  }

  int DrawTriangle(Point a, Point b, Point c, ColorCode color, bool fill) override {
    if (!fill) return Outline({a, b, c}, color);
    raster::Triangle(Target(), Settings(), {a, b, c}, color);
    return 0;
  }

  int DrawCircle(Point center, int radius, ColorCode color, bool fill) override {
    raster::Circle(Target(), Settings(), center, radius, color, {.filled = fill});
    return 0;
  }

  int DrawOval(Point center, Size radii, ColorCode color, bool fill) override {
    raster::Oval(Target(), Settings(), center, radii, color, {.filled = fill});
    return 0;
  }

  int FillSpans(std::span<const Rect> spans, ColorCode color) override {
    // A span is one pixel high, so its top gives the row for both ends; its right end is one past
    // the last pixel.
    for (const Rect& span : spans) DrawLine(span.Origin(), {span.right, span.top}, color);
    return 0;
  }

  bool DrawsThinRings() const override { return true; }
};

SoftwarePainter painter;
ScreenImages screenImages;

}  // namespace

Painter& GetSoftwarePainter() { return painter; }

ScreenImages& GetScreenImages() { return screenImages; }

MemImg& GetDrawTargetImage() {
  GraphRecord* const graph = LookupGraphRecord(GetDrawTargetScreen());
  // A target without a graph record is the screen itself.
  return graph ? graph->view : screenImages.screen;
}

}  // namespace varur
